/*
 * Maps code page 437 bytes to Unicode and back, and builds the UTF-8 string conversions on that.
 * from_unicode() derives its map from to_unicode(), so a table change affects both directions.
 * Control bytes count as the glyphs drawn for them: to_utf8() turns a line feed into U+25D9, not a
 * line break.
 */
#include "runtime/screen/cp437.hpp"

#include <array>
#include <unordered_map>

namespace kelv::rt::cp437 {
namespace {

constexpr std::array<char32_t, 32> kLow = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by byte minus 7Fh, so 80h is entry 1. A missing entry would still compile, shifting the
// later ones and leaving a zero at the end.
constexpr std::array<char32_t, 129> kHigh = {
    U'\u2302',  // 0x7F
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'\u20A7',
    U'\u0192',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'\u2310', U'¬', U'½', U'¼', U'¡', U'«',
    U'»',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'ß', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'µ', U'\u03C4', U'\u03A6',
    U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'±', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'÷', U'\u2248', U'°', U'\u2219',
    U'·', U'\u221A', U'\u207F', U'²', U'\u25A0', U'\u00A0'};

}  // namespace

char32_t to_unicode(std::uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b < 0x7F) return b;
  return kHigh[b - 0x7F];
}

std::optional<std::uint8_t> from_unicode(char32_t cp) {
  // Built on the first call and never freed, so it stays usable while other static objects are
  // destroyed.
  static const auto* reverse = [] {
    auto* map = new std::unordered_map<char32_t, std::uint8_t>;
    // Byte 0 is left out because it shares the blank with 20h. Counting down lets the lowest byte
    // win if a code point occurs twice.
    for (int b = 255; b >= 1; --b) (*map)[to_unicode(std::uint8_t(b))] = std::uint8_t(b);
    return map;
  }();
  if (cp >= 0x20 && cp < 0x7F) return std::uint8_t(cp);
  auto it = reverse->find(cp);
  // Control code points such as U+000A end here too, since the map holds their glyphs instead;
  // from_utf8() then writes a question mark.
  if (it == reverse->end()) return std::nullopt;
  return it->second;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string to_utf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) append_utf8(out, to_unicode(c));
  return out;
}

std::string from_utf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte tells how many bytes follow; -1 marks a continuation byte with no lead before
    // it.
    int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
      out += '?';
      // Skipping a single byte means a sequence cut short gives one question mark per byte left:
      // E2 94 at the end gives two.
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: E2 94 80 starts with 2, grows to 94h, then
    // 2500h, which is byte C4h.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    auto b = from_unicode(cp);
    out += b ? char(*b) : '?';
  }
  return out;
}

}  // namespace kelv::rt::cp437
