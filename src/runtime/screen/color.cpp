/*
 * Converts colour strings to attribute bytes and back. parse_color() splits at commas and hands
 * each pair to parse_color_pair(), which resolves both sides through side_value() and then adds
 * the bright and blink bits; color_pair_text() goes the other way when the merged text has to be
 * rebuilt. No input is rejected.
 */
#include "runtime/screen/color.hpp"

#include <cctype>
#include <vector>

namespace kelv::rt {
namespace {

// Value of a colour name, or -1 for the inverse letter (handled by the caller).
int side_value(std::string_view letters, bool& inverse) {
  // Keeping letters alone drops the + and * marks, which parse_color_pair() looks for itself.
  std::string s;
  for (char c : letters)
    if (std::isalpha(static_cast<unsigned char>(c))) s += char(std::toupper(c));
  if (s == "I") {
    inverse = true;
    return 0;
  }
  // The position is the colour value (blue 1, green 2, red 4), so the order matters: GR is 4 + 2 =
  // 6.
  static const char* names[] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
  for (int v = 0; v < 8; ++v)
    if (s == names[v]) return v;
  if (s == "GB") return 3;
  if (s == "BR") return 5;
  if (s == "RG") return 6;
  if (s == "U") return 1;
  return 0;  // "", "X" and anything unknown: black
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Going one step past the end closes the last part, so an empty text gives one empty part.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool blank(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}

}  // namespace

std::uint8_t parse_color_pair(std::string_view pair) {
  auto slash = pair.find('/');
  std::string_view fg = pair.substr(0, slash);
  std::string_view bg = slash == std::string_view::npos ? std::string_view{} : pair.substr(slash + 1);
  bool fg_inverse = false, bg_inverse = false;
  int f = side_value(fg, fg_inverse);
  int b = side_value(bg, bg_inverse);
  if (fg_inverse) {
    f = 0;
    b = 7;
  } else if (bg_inverse) {
    b = 7;
  }
  if (fg.find('+') != std::string_view::npos) f |= 8;
  // A + on the background side means blink, as its bright bit has no room: "GR+/B*" gives 0Eh, 10h
  // and 80h, together 9Eh.
  bool blink = pair.find('*') != std::string_view::npos || bg.find('+') != std::string_view::npos;
  return std::uint8_t(f | (b << 4) | (blink ? 0x80 : 0));
}

ColorSpec parse_color(std::string_view text, const ColorSpec& current) {
  ColorSpec out = current;
  auto pairs = split(text, ',');
  bool verbatim = true;
  for (std::size_t i = 0; i < pairs.size() && i < ColorSpec::kPairs; ++i) {
    if (blank(pairs[i])) {
      verbatim = false;
      continue;
    }
    out.attrs[i] = parse_color_pair(pairs[i]);
  }
  if (verbatim) {
    out.text = std::string(text);
  } else {
    // ",N/W" over the default colours becomes "W/N,N/W,N/N,N/N,N/W".
    out.text.clear();
    for (int i = 0; i < ColorSpec::kPairs; ++i) {
      if (i) out.text += ',';
      out.text += color_pair_text(out.attrs[i]);
    }
  }
  return out;
}

std::string color_pair_text(std::uint8_t attr) {
  static const char* names[] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
  std::string s = names[attr & 7];
  if (attr & 8) s += '+';
  if (attr & 0x80) s += '*';
  s += '/';
  s += names[(attr >> 4) & 7];
  return s;
}

}  // namespace kelv::rt
