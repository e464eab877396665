/*
 * Splits delimited text into fields, one line per next() call, while reading the file in blocks.
 * refill() loads a block, copy_until() moves through it to the next stop byte, and next() decides
 * from that byte whether another field follows. Lines can also be passed over unparsed with
 * to_line_end() and then skip_line_end().
 */
#include "runtime/delimited/delimited_reader.hpp"

#include <algorithm>
#include <cstring>

namespace kelv::rt {
namespace {

constexpr int kDataEnd = 0x1A;

}  // namespace

// With a large block, a 300-byte file read from 100 gets a buffer of 200 bytes; a start at or past
// the end still gets 1.
DelimitedReader::DelimitedReader(io::File& file, std::size_t max_fields, std::size_t max_field_length,
                                 LineEnd line_end, std::uint64_t from, std::size_t block)
    : file_(file),
      line_end_(line_end == LineEnd::LineFeed ? '\n' : '\r'),
      max_fields_(max_fields),
      max_length_(max_field_length),
      // Sized to the input: a small file costs no megabyte of zeroes.
      buffer_(static_cast<std::size_t>(std::clamp<std::uint64_t>(file.size() - std::min(from, file.size()), 1, block)),
              '\0'),
      offset_(from) {
  // Inside quotes a comma is text, but a line end still closes the field, so a missing quote
  // cannot swallow the following lines.
  for (int b : {int{'"'}, line_end_, kDataEnd}) quoted_.stop[b] = true;
  for (int b : {int{','}, line_end_, kDataEnd}) bare_.stop[b] = true;
}

int DelimitedReader::refill() {
  if (data_ended_) return kEnd;
  size_ = file_.read_at(offset_, buffer_.data(), buffer_.size());
  offset_ += size_;
  at_ = 0;
  if (size_ == 0) {
    data_ended_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(buffer_[0]);
}

// Returns the stop byte unconsumed, or kEnd. Text over the limit is passed but not copied: with a
// limit of 5 and 3 bytes in out, a run of 4 adds 2 and moves on by 4.
int DelimitedReader::copy_until(const bool* stop, std::string* out) {
  while (true) {
    if (peek() == kEnd) return kEnd;
    const char* begin = buffer_.data() + at_;
    const char* end = buffer_.data() + size_;
    const char* p = begin;
    while (p != end && !stop[static_cast<unsigned char>(*p)]) ++p;
    if (out && out->size() < max_length_)
      out->append(begin, std::min<std::size_t>(static_cast<std::size_t>(p - begin), max_length_ - out->size()));
    at_ += static_cast<std::size_t>(p - begin);
    if (p != end) return static_cast<unsigned char>(*p);
  }
}

bool DelimitedReader::next(std::vector<std::string>& fields) {
  int c = peek();
  if (c == kEnd || c == kDataEnd) return false;
  std::size_t count = 0;
  while (true) {
    while (c == ' ' || c == '\0' || (c == '\n' && line_end_ == '\r')) {
      advance();
      c = peek();
    }
    // Fields past max_fields_ get no slot; they are still walked through to reach the line end.
    std::string* slot = nullptr;
    if (count < max_fields_) {
      if (fields.size() <= count) fields.resize(count + 1);
      slot = &fields[count];
      slot->clear();
    }
    ++count;
    if (c == '"') {
      advance();
      c = copy_until(quoted_.stop, slot);
      if (c == '"') {
        // Text between the closing quote and the next comma is dropped: "A,B"x,C gives A,B and C.
        advance();
        c = copy_until(bare_.stop, nullptr);
      }
    } else if (c != ',' && c != line_end_ && c != kEnd && c != kDataEnd) {
      c = copy_until(bare_.stop, slot);
    }
    if (c != ',') break;
    advance();
    c = peek();
  }
  fields.resize(std::min(count, max_fields_));
  line_end_at_ = kNoLineEnd;
  if (c == line_end_) {
    // offset_ is the file position just after the buffered block, so 8192 - 4096 + 10 = 4106 is
    // the line end's own position. It is taken before advance() moves on.
    line_end_at_ = offset_ - size_ + at_;
    advance();
    if (line_end_ == '\r')
      while (peek() == '\n') advance();
  }
  return true;
}

bool DelimitedReader::to_line_end() {
  // Looks for the line end byte alone; quotes and 0x1A have no effect here.
  while (peek() != kEnd) {
    const void* found = std::memchr(buffer_.data() + at_, line_end_, size_ - at_);
    if (found) {
      at_ = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
      return true;
    }
    at_ = size_;
  }
  return false;
}

void DelimitedReader::skip_line_end() {
  if (peek() != line_end_) return;
  advance();
  if (line_end_ == '\r')
    while (peek() == '\n') advance();
}

}  // namespace kelv::rt
