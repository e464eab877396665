#pragma once
// The files of the exchange formats, streamed: read a line at a time, written through a
// buffer, so memory stays flat however large the file. "-" names standard input or
// output. A file is replaced only once it is complete.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/io/file_system.hpp"

namespace kelv::data {

// Longer lines are refused rather than held: no exchange format has lines near it.
inline constexpr std::size_t kLongestExchangeLine = 1 << 20;

class ExchangeReader {
 public:
  // Opens the file at `path` ("-": standard input); a missing file is an open error.
  ExchangeReader(rt::io::FileSystem& fs, const std::string& path);
  // Reads `file` (named `path` in errors) from byte `from` on, in blocks of about `block`
  // bytes, the line there being line `line`.
  ExchangeReader(rt::io::File& file, std::string path, std::uint64_t from, int line, std::size_t block);
  ~ExchangeReader();
  ExchangeReader(const ExchangeReader&) = delete;
  ExchangeReader& operator=(const ExchangeReader&) = delete;

  // The next line without its end (CR LF or LF), a UTF-8 byte-order mark removed from
  // the first; false at the end of the file. A line longer than kLongestExchangeLine
  // raises an error naming it.
  bool next(std::string& line);
  // The number of the line next() gave last, from 1.
  int line_number() const { return line_; }
  // Where in the file the line feed that ended the line next() gave last stands;
  // kNoLineEnd when the end of the file ended it.
  static constexpr std::uint64_t kNoLineEnd = UINT64_MAX;
  std::uint64_t line_end_at() const { return line_end_at_; }
  // Passes over the bytes up to and including the next line feed, not counting a line;
  // false when the file ends first.
  bool skip_past_line_feed();
  const std::string& path() const { return path_; }
  // The file read; null for standard input.
  rt::io::File* file() const { return file_; }
  // Where in the input the next byte to read stands.
  std::uint64_t next_at() const { return offset_ - (end_ - at_); }

 private:
  std::size_t read_more();

  std::string path_;
  std::unique_ptr<rt::io::File> own_file_;
  rt::io::File* file_ = nullptr;  // none for standard input
  std::uint64_t offset_ = 0;  // of the buffer's end in the input
  std::uint64_t line_end_at_ = kNoLineEnd;
  std::string buffer_;
  std::size_t at_ = 0, end_ = 0;
  bool ended_ = false;
  int line_ = 0;
};

class ExchangeWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit ExchangeWriter(Sink sink) : sink_(std::move(sink)) {}
  void add(std::string_view text) {
    // A text as large as a buffer goes out as it is: one copy less of every byte.
    if (text.size() >= kFlushAt) {
      flush();
      sink_(text);
      return;
    }
    out_ += text;
    if (out_.size() >= kFlushAt) flush();
  }
  void flush();

 private:
  static constexpr std::size_t kFlushAt = 256 * 1024;
  Sink sink_;
  std::string out_;
};

// Lets `fill` write the file at `path` ("-": standard output). A file is replaced only
// once `fill` returned; when it raises, the old file stays.
void write_exchange_file(rt::io::FileSystem& fs, const std::string& path,
                         const std::function<void(ExchangeWriter&)>& fill);

// Refuses a `path` that names no file to read (an open error, as for any file).
void require_exchange_file(rt::io::FileSystem& fs, const std::string& path);

// Whether `path` names standard input or output.
inline bool is_standard_stream(std::string_view path) { return path == "-"; }

}  // namespace kelv::data
