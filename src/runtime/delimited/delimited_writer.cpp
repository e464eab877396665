#include "runtime/delimited/delimited_writer.hpp"

#include <algorithm>
#include <cstring>

namespace kelv::rt {
namespace {

constexpr std::size_t kFlushAt = 1 << 20;

// Wide fields are mostly blanks: drop them eight at a time.
std::string_view without_trailing_blanks(std::string_view s) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + n - 8, 8);
    if (word != kBlanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

}  // namespace

char* DelimitedWriter::room(std::size_t n) {
  if (buffer_.size() - used_ < n) {
    finish();
    if (buffer_.size() < n) buffer_.resize(std::max(n, kFlushAt));
  }
  return buffer_.data() + used_;
}

void DelimitedWriter::add_text(std::string_view text) {
  text = without_trailing_blanks(text);
  char* p = room(text.size() + 3);
  if (line_started_) *p++ = ',';
  *p++ = '"';
  std::memcpy(p, text.data(), text.size());
  p += text.size();
  *p++ = '"';
  used_ = static_cast<std::size_t>(p - buffer_.data());
  line_started_ = true;
}

void DelimitedWriter::add_bare(std::string_view text) {
  text = without_trailing_blanks(text);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  char* p = room(text.size() + 1);
  if (line_started_) *p++ = ',';
  std::memcpy(p, text.data(), text.size());
  p += text.size();
  used_ = static_cast<std::size_t>(p - buffer_.data());
  line_started_ = true;
}

void DelimitedWriter::end_line() {
  char* p = room(2);
  p[0] = '\r';
  p[1] = '\n';
  used_ += 2;
  line_started_ = false;
}

void DelimitedWriter::add_lines(std::string_view lines) {
  // Full buffers only: the writes fall the same however the lines were cut.
  while (!lines.empty()) {
    if (used_ == buffer_.size()) finish();
    const std::size_t n = std::min(lines.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, lines.data(), n);
    used_ += n;
    lines.remove_prefix(n);
  }
}

void DelimitedWriter::finish() {
  if (used_ == 0) return;
  if (text_) text_->append(buffer_.data(), used_);
  else file_->write_at(written_, buffer_.data(), used_);
  written_ += used_;
  used_ = 0;
}

}  // namespace kelv::rt
