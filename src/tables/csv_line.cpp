#include "tables/csv_line.hpp"

namespace kelv::data {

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
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        *field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        *field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      field = &next_field();
    } else {
      // Runs of plain characters in one append.
      std::size_t end = i;
      while (end < line.size() && line[end] != separator && line[end] != '"') ++end;
      field->append(line.data() + i, end - i);
      i = end - 1;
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

std::string quoted_field(std::string_view text, char separator) {
  if (!needs_quotes(text, separator)) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

}  // namespace kelv::data
