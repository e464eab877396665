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
    if (r) out += '\n';
    out += line;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace kelv::rt
