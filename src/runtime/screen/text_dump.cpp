/*
 * Turns a text frame into strings: characters as UTF-8, attributes as hex digits.
 */
#include "runtime/screen/text_dump.hpp"

#include "runtime/screen/cp437.hpp"

namespace kelv::rt {

std::string row_text(const TextFrame& frame, int row) {
  std::string out;
  for (int c = 0; c < kScreenCols; ++c) cp437::append_utf8(out, cp437::to_unicode(frame.at(row, c).ch));
  return out;
}

std::string text_dump(const TextFrame& frame) {
  std::string out;
  for (int r = 0; r < kScreenRows; ++r) {
    std::string line = row_text(frame, r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The newline precedes each row but the first, so blank rows between filled ones keep their
    // place.
    if (r) out += '\n';
    out += line;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string attr_dump(const TextFrame& frame, int top, int left, int bottom, int right) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = top; r <= bottom; ++r) {
    if (r > top) out += '\n';
    for (int c = left; c <= right; ++c) {
      // Nothing is clipped here: the rectangle must lie on the screen.
      std::uint8_t a = frame.at(r, c).attr;
      if (c > left) out += ' ';
      // High half first: attribute 0x1F gives "1F".
      out += hex[a >> 4];
      out += hex[a & 15];
    }
  }
  return out;
}

}  // namespace kelv::rt
