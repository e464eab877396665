/*
 * Turns positioned text into a byte stream by holding back one unfinished line, line_, until the
 * head leaves row_; finished bytes are returned to the caller and not kept.
 */
#include "runtime/printer/print_head.hpp"

#include <algorithm>

namespace kelv::rt {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\f';

}  // namespace

std::string PrintHead::end_line() {
  std::string out = std::move(line_);
  out += kLineEnd;
  line_.clear();
  ++row_;
  return out;
}

std::string PrintHead::say(int row, int col, std::string_view text) {
  std::string out;
  if (row < row_) out = eject();
  // From row 2 to row 5, end_line() gives the first CR LF and moves to row 3, then the loop adds
  // two more.
  if (row > row_) {
    out += end_line();
    while (row_ < row) {
      out += kLineEnd;
      ++row_;
    }
  }
  const std::size_t at = std::size_t(std::max(col, 0));
  if (line_.size() < at + text.size()) line_.resize(at + text.size(), ' ');
  line_.replace(at, text.size(), text);
  return out;
}

std::string PrintHead::eject() {
  std::string out = line_.empty() ? std::string() : end_line();
  out += kFormFeed;
  reset();
  return out;
}

std::string PrintHead::flush() { return line_.empty() ? std::string() : end_line(); }

void PrintHead::reset() {
  row_ = 0;
  line_.clear();
}

}  // namespace kelv::rt
