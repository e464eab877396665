#include "tables/csv_line.hpp"

#include <cstdint>
#include <cstring>

namespace kelv::data {

namespace {

// Where the run of characters from `at` ends: at the separator, a quote or the end. Eight
// bytes at a time, as most of a row is such runs.
std::size_t plain_run_end(std::string_view line, std::size_t at, char separator) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const std::uint64_t separators = kOnes * static_cast<unsigned char>(separator), quotes = kOnes * '"';
  auto has_zero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  for (; at + 8 <= line.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, 8);
    if (has_zero(word ^ separators) || has_zero(word ^ quotes)) break;
  }
  while (at < line.size() && line[at] != separator && line[at] != '"') ++at;
  return at;
}

}  // namespace

bool split_separated(std::string_view line, char separator, std::vector<std::string>& fields) {
  std::size_t n = 0;
  auto next_field = [&]() -> std::string& {
    if (n == fields.size()) fields.emplace_back();
    std::string& f = fields[n++];
    f.clear();
    return f;
  };
  std::string* field = &next_field();
  bool quoted = false;
  // Runs of characters in one append each: a quoted run up to its next quote, a plain
  // one up to the separator or a quote.
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (quoted) {
      const std::size_t quote = line.find('"', i);
      field->append(line.substr(i, quote - i));
      if (quote == std::string_view::npos) break;
      const bool doubled = quote + 1 < line.size() && line[quote + 1] == '"';
      if (doubled) *field += '"';
      else quoted = false;
      i = quote + (doubled ? 2 : 1);
    } else if (c == '"') {
      quoted = true;
      ++i;
    } else if (c == separator) {
      field = &next_field();
      ++i;
    } else {
      const std::size_t end = plain_run_end(line, i, separator);
      field->append(line.data() + i, end - i);
      i = end;
    }
  }
  fields.resize(n);
  return !quoted;
}

std::optional<std::vector<std::string>> split_separated(std::string_view line, char separator) {
  std::vector<std::string> fields;
  if (!split_separated(line, separator, fields)) return std::nullopt;
  return fields;
}

bool needs_quotes(std::string_view text, char separator) {
  for (const char c : text)
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

void append_field(std::string& out, std::string_view text, char separator) {
  if (!needs_quotes(text, separator)) return out.append(text), void();
  out += '"';
  // Quotes are rare: the text goes in pieces between them.
  for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1))
    out.append(text.substr(0, quote + 1)) += '"';
  out.append(text) += '"';
}

}  // namespace kelv::data
