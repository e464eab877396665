#include "tables/exchange_frequency.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

// A loop of its own: find_first_not_of calls memchr for every byte, and every record's
// frequency comes through here.
bool digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::int64_t> hz_of_decimal_mhz(std::string_view mhz) {
  const std::string_view text = rt::trim_view(mhz);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // One look at each byte: every record's frequency comes through here, twice in an export.
  std::size_t at = 0;
  std::int64_t hz = 0;
  for (; at < text.size() && text[at] != '.'; ++at) {
    if (!digit(text[at]) || at == 7) return std::nullopt;
    hz = hz * 10 + (text[at] - '0');
  }
  const std::size_t whole = at;
  // Hz from the whole MHz and the first six decimals; a seventh decimal rounds.
  hz *= 1000000;
  std::int64_t scale = 100000;
  for (std::size_t decimal = 0; ++at < text.size(); ++decimal) {
    const char c = text[at];
    if (!digit(c)) return std::nullopt;
    if (decimal < 6) hz += (c - '0') * scale, scale /= 10;
    else if (decimal == 6 && c >= '5') ++hz;
  }
  if (whole == 0 && text.size() <= 1) return std::nullopt;  // "" or "."
  return hz;
}

std::optional<std::int64_t> hz_of_mhz_text(std::string_view mhz) {
  const std::optional<std::int64_t> hz = hz_of_decimal_mhz(mhz);
  if (!hz || *hz <= 0) return std::nullopt;
  return hz;
}

std::optional<std::int64_t> hz_of_hz_text(std::string_view hz) {
  const std::string_view text = rt::trim_view(hz);
  if (text.empty() || text.size() > 13 || !digits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  if (value <= 0) return std::nullopt;
  return value;
}

std::string mhz_text(std::int64_t hz) {
  std::string out;
  append_mhz_text(out, hz);
  return out;
}

void append_mhz_text(std::string& out, std::int64_t hz) {
  if (hz < 0) {
    out += '-';
    hz = -hz;
  }
  char text[32];
  char* end = std::to_chars(text, text + 20, hz / 1000000).ptr;
  *end++ = '.';
  for (std::int64_t part = hz % 1000000, scale = 100000; scale > 0; part %= scale, scale /= 10)
    *end++ = char('0' + part / scale);
  out.append(text, end);
}

std::string frequency_text(std::int64_t hz) {
  std::string out = mhz_text(hz);
  const std::size_t shortest = out.find('.') + 4;
  while (out.size() > shortest && out.back() == '0') out.pop_back();
  return out;
}

std::string short_mhz_text(std::int64_t hz) {
  std::string out = mhz_text(hz);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace kelv::data
