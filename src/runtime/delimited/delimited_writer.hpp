#pragma once
// Writes the sequential text format: one line per record ended by CR LF, fields
// separated by commas. A text field goes in double quotes with its trailing blanks
// removed and its leading blanks kept (an all-blank one as ""); other fields go bare.
// Bytes are written as given, with no end-of-file byte. Output is buffered.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io/file_system.hpp"

namespace kelv::rt {

class DelimitedWriter {
 public:
  static constexpr std::size_t kBufferBytes = 1 << 20;

  // Writes into file from offset 0; the file should be empty.
  explicit DelimitedWriter(io::File& file) : file_(&file), buffer_(kBufferBytes) {}
  // Appends to `text` instead, for lines formatted apart and written later in order.
  explicit DelimitedWriter(std::string& text) : text_(&text), buffer_(64 * 1024) {}
  DelimitedWriter(const DelimitedWriter&) = delete;
  DelimitedWriter& operator=(const DelimitedWriter&) = delete;

  // Adds a field to the current line: quoted text, or bare (blanks trimmed both sides).
  void add_text(std::string_view text);
  void add_bare(std::string_view text);
  // Ends the current line with CR LF.
  void end_line();
  // Adds whole lines formatted elsewhere, as they are.
  void add_lines(std::string_view lines);
  // Writes what is buffered; must be called once all lines are added (it may raise).
  void finish();

 private:
  // Space for n more bytes at the end of the buffer, flushing it first when full.
  char* room(std::size_t n);

  io::File* file_ = nullptr;
  std::string* text_ = nullptr;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;
  bool line_started_ = false;
};

}  // namespace kelv::rt
