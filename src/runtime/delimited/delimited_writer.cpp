/*
 * Formats records into one growable byte buffer and tracks how much of it is used. The add
 * functions get space from room(), write straight into it and then move used_ on; line_started_
 * tells them whether a comma must come first. With a file, a full buffer is written out at
 * written_ and used again; without one it grows and keeps its lines.
 */
#include "runtime/delimited/delimited_writer.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/value/trim.hpp"

namespace kelv::rt {

void DelimitedWriter::grow(std::size_t size) {
  auto bigger = std::make_unique_for_overwrite<char[]>(size);
  // The constructors call this with no buffer yet, so there is nothing to copy then.
  if (used_ > 0) std::memcpy(bigger.get(), buffer_.get(), used_);
  buffer_ = std::move(bigger);
  size_ = size;
}

char* DelimitedWriter::make_room(std::size_t n) {
  if (file_) finish();
  // With a file, used_ is 0 here, so this grows only for a piece larger than the whole buffer.
  // Doubling keeps repeated growth cheap: 65530 of 65536 bytes used and n = 10 gives 131072.
  if (size_ - used_ < n) grow(std::max(used_ + n, 2 * size_));
  return buffer_.get() + used_;
}

void DelimitedWriter::add_text(std::string_view text) {
  text = without_trailing_blanks(text);
  char* p = room(text.size() + 3);
  if (line_started_) *p++ = ',';
  *p++ = '"';
  std::memcpy(p, text.data(), text.size());
  p += text.size();
  *p++ = '"';
  used_ = static_cast<std::size_t>(p - buffer_.get());
  line_started_ = true;
}

void DelimitedWriter::add_bare(std::string_view text) {
  text = trim_view(text);
  char* p = room(text.size() + 1);
  if (line_started_) *p++ = ',';
  std::memcpy(p, text.data(), text.size());
  p += text.size();
  used_ = static_cast<std::size_t>(p - buffer_.get());
  line_started_ = true;
}

void DelimitedWriter::add_columns(std::string_view record, const std::vector<Column>& columns) {
  // An upper bound, so that one room() call covers the line: each column may need its width, two
  // quotes and a comma. Widths 10 and 5 give 3 + 13 + 8 = 24.
  std::size_t longest = 3;  // a comma before, CR LF after
  for (const Column& c : columns) longest += c.width + 3;
  char* const begin = room(longest);
  char* p = begin;
  if (line_started_) *p++ = ',';
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const Column& c = columns[k];
    if (k > 0) *p++ = ',';
    const std::string_view field = record.substr(c.offset, c.width);
    const std::string_view text = c.quoted ? without_trailing_blanks(field) : trim_view(field);
    if (c.quoted) *p++ = '"';
    std::memcpy(p, text.data(), text.size());
    p += text.size();
    if (c.quoted) *p++ = '"';
  }
  p[0] = '\r';
  p[1] = '\n';
  used_ += std::size_t(p + 2 - begin);
  line_started_ = false;
}

void DelimitedWriter::end_line() {
  char* p = room(2);
  p[0] = '\r';
  p[1] = '\n';
  used_ += 2;
  line_started_ = false;
}

void DelimitedWriter::write_lines(std::string_view lines) {
  // Buffered bytes come earlier in the file, and writing them moves written_ to where these lines
  // belong.
  finish();
  if (lines.empty()) return;
  file_->write_at(written_, lines.data(), lines.size());
  written_ += lines.size();
}

void DelimitedWriter::finish() {
  if (used_ == 0 || !file_) return;
  file_->write_at(written_, buffer_.get(), used_);
  // Reached only once the write has returned; if it throws, the bytes stay buffered for the same
  // offset.
  written_ += used_;
  used_ = 0;
}

}  // namespace kelv::rt
