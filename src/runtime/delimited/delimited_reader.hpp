#pragma once
// Reads the sequential text format by its reading rules:
// - before each field, blanks, bytes 0 and line feeds are skipped;
// - a field that begins with a double quote ends at the next double quote (a comma
//   inside is text); what follows the closing quote up to the next comma is ignored;
// - any other field ends at the next comma or at the end of the line;
// - a line ends at a carriage return (which also ends an unclosed quoted field), and
//   line feeds after it are skipped; an empty line is a record of blank fields;
// - a byte 1Ah or the end of the file ends the data.
// Fields beyond max_fields are dropped and fields are cut to max_field_length, so a
// very long line costs no more memory than that. Input is read in large blocks (never
// larger than the file). A file that holds no carriage return at all (a text file of
// the host) may be read with line feeds as line ends instead.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/io/file_system.hpp"

namespace kelv::rt {

enum class LineEnd { CarriageReturn, LineFeed };

class DelimitedReader {
 public:
  static constexpr std::size_t kBlock = 1 << 20;
  // Reads from byte `from` of the file, in blocks of at most `block` bytes.
  DelimitedReader(io::File& file, std::size_t max_fields, std::size_t max_field_length,
                  LineEnd line_end = LineEnd::CarriageReturn, std::uint64_t from = 0,
                  std::size_t block = kBlock);
  DelimitedReader(const DelimitedReader&) = delete;
  DelimitedReader& operator=(const DelimitedReader&) = delete;

  // Reads the next line into fields (resized to the fields the line has, at most
  // max_fields; the strings are reused). Returns false at the end of the data.
  bool next(std::vector<std::string>& fields);
  // Where in the file the line end that ended the line next() gave last stands; kNoLineEnd
  // when the data ended it.
  static constexpr std::uint64_t kNoLineEnd = UINT64_MAX;
  std::uint64_t line_end_at() const { return line_end_at_; }
  // Passes over a line end standing next (and, when a carriage return ends lines, the
  // line feeds after it), as the line before it would have: a reader that starts at a
  // line end of the file starts as a reader from the top would go on from there.
  void skip_line_end();
  // Passes over the bytes before the next line end; false when the file ends first.
  bool to_line_end();
  // Where in the file the next byte to read stands.
  std::uint64_t next_at() const { return offset_ - size_ + at_; }

 private:
  static constexpr int kEnd = -1;
  int peek() { return at_ < size_ ? static_cast<unsigned char>(buffer_[at_]) : refill(); }
  void advance() { ++at_; }
  int refill();
  // Copies bytes up to (not including) the first byte in `stop` into out (when given,
  // up to the length limit); returns that stop byte or kEnd.
  int copy_until(const bool* stop, std::string* out);

  struct StopSet {
    bool stop[256] = {};
  };

  io::File& file_;
  int line_end_;
  StopSet quoted_;
  StopSet bare_;
  std::size_t max_fields_;
  std::size_t max_length_;
  std::string buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  std::uint64_t offset_ = 0;
  bool data_ended_ = false;
  std::uint64_t line_end_at_ = kNoLineEnd;
};

}  // namespace kelv::rt
