#include "tables/exchange_text.hpp"

#include <algorithm>
#include <cstdio>

#include "runtime/screen/cp437.hpp"

namespace kelv::data {

namespace {

// The code point starting at text[i] and its length in bytes; 0 length when the bytes
// are not UTF-8.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return {0, 0};
  char32_t cp = n == 1 ? b : b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c >> 6) != 0x2) return {0, 0};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {cp, n};
}

bool ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string utf8_of_cp437(std::string_view cp437) {
  std::string out;
  append_utf8_of_cp437(out, cp437);
  return out;
}

void append_utf8_of_cp437(std::string& out, std::string_view cp437) {
  for (std::size_t i = 0; i < cp437.size();) {
    std::size_t end = i;
    while (end < cp437.size() && static_cast<unsigned char>(cp437[end]) >= 0x80) ++end;
    if (end > i) {
      out += rt::cp437::to_utf8(cp437.substr(i, end - i));
      i = end;
    } else {
      // Plain ASCII, the same in both, in one append.
      while (end < cp437.size() && static_cast<unsigned char>(cp437[end]) < 0x80) ++end;
      out.append(cp437.data() + i, end - i);
      i = end;
    }
  }
}

std::string cp437_of_utf8(std::string_view utf8, int line, ExchangeWarnings& warnings) {
  // Nearly every text is ASCII: no name of the line made for it.
  if (ascii(utf8)) return std::string(utf8);
  return cp437_of_utf8(utf8, "line " + std::to_string(line), warnings);
}

std::string cp437_of_utf8(std::string_view utf8, std::string_view where, ExchangeWarnings& warnings) {
  if (ascii(utf8)) return std::string(utf8);
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [cp, n] = decode(utf8, i);
    if (n == 0) {
      warnings.add(std::string(where) + ": bytes that are not UTF-8, written as ?");
      out += '?';
      ++i;
      continue;
    }
    i += n;
    // Below 128 the text is plain ASCII, the same in both.
    const auto byte = cp < 0x80 ? std::optional<std::uint8_t>(std::uint8_t(cp)) : rt::cp437::from_unicode(cp);
    if (byte) {
      out += char(*byte);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
      warnings.add(std::string(where) + ": " + code + " (" + std::string(utf8.substr(i - n, n)) +
                   ") has no code page 437 form, written as ?");
      out += '?';
    }
  }
  return out;
}

}  // namespace kelv::data
