#pragma once
// Writes the sequential text format: one line per record ended by CR LF, fields
// separated by commas. A text field goes in double quotes with its trailing blanks
// removed and its leading blanks kept (an all-blank one as ""); other fields go bare.
// Bytes are written as given, with no end-of-file byte. Output is buffered.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io/file_system.hpp"

namespace kelv::rt {

class DelimitedWriter {
 public:
  static constexpr std::size_t kBufferBytes = 1 << 20;

  // A field of a fixed-width record: where it stands in the record, and whether it goes
  // quoted (add_text) or bare (add_bare).
  struct Column {
    std::size_t offset = 0;
    std::size_t width = 0;
    bool quoted = true;
  };

  // Writes into file from offset 0; the file should be empty.
  explicit DelimitedWriter(io::File& file) : file_(&file) { grow(kBufferBytes); }
  // Keeps its lines instead (kept()), for lines formatted apart and written later in
  // order.
  DelimitedWriter() { grow(64 * 1024); }
  DelimitedWriter(const DelimitedWriter&) = delete;
  DelimitedWriter& operator=(const DelimitedWriter&) = delete;

  // Adds a field to the current line: quoted text, or bare (blanks trimmed both sides).
  void add_text(std::string_view text);
  void add_bare(std::string_view text);
  // Adds a whole line of the columns cut from `record` (at least as long as each
  // column's end), as add_text or add_bare of each in turn and end_line would.
  void add_columns(std::string_view record, const std::vector<Column>& columns);
  // Ends the current line with CR LF.
  void end_line();
  // Writes whole lines formatted elsewhere after those added, as they are: what is
  // buffered goes first, then the lines in one write of their own, never copied.
  void write_lines(std::string_view lines);
  // Writes what is buffered; must be called once all lines are added (it may raise).
  void finish();

  // The lines a writer that keeps them holds, and forgetting them (the memory stays).
  std::string_view kept() const { return {buffer_.get(), used_}; }
  void clear() { used_ = 0; }

 private:
  // Space for n more bytes at the end of the buffer, flushing it first when full (or
  // growing it, for a writer that keeps its lines).
  char* room(std::size_t n) { return size_ - used_ >= n ? buffer_.get() + used_ : make_room(n); }
  char* make_room(std::size_t n);
  // A buffer of `size` bytes holding what was buffered. Left uninitialized, its memory
  // is taken only as lines fill it.
  void grow(std::size_t size);

  io::File* file_ = nullptr;  // none: the lines are kept
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;
  bool line_started_ = false;
};

}  // namespace kelv::rt
