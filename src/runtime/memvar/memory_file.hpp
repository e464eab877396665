#pragma once
// Memory-variable files in the dBASE III layout. Per variable a 32-byte header
//   0-10  name, upper case, NUL padded      11  type letter | 80h (C3 C, CE N, CC L, C4 D)
//   12-15 zero                              16-17  text: length with its NUL, 16-bit LE;
//   18-31 zero                                     number: width, decimals; L and D: 1, 0
// then the value: text bytes and a NUL; number and date (Julian day number) as an 8-byte
// little-endian IEEE double; logical as one byte, 1 or 0. One 1Ah byte ends the file.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/value/value.hpp"

namespace kelv::rt::memvar {

struct Variable {
  std::string name;  // at most 10 characters
  Value value;
  friend bool operator==(const Variable&, const Variable&) = default;
};

// The bytes of a memory file holding vars in the given order, names upper-cased. A
// number gets a display width of at least 10 and the fewest decimals (at most 15) that
// print it back exactly; a date its day number (0 when blank).
// Raises ErrorKind::Misc (operation "SAVE") for an empty name or one longer than 10
// characters, an undefined value, or a text longer than 65534 bytes.
std::string encode(std::span<const Variable> vars);

// The variables of a memory file in file order, text bytes unchanged. Raises
// ErrorKind::Misc (operation "RESTORE", values {source}) for anything that does not
// parse: a header or value cut short, no 1Ah end mark, an unknown type byte, an empty or
// unterminated name, a text whose length does not end on its NUL, a number that is not
// finite, a date out of range. Bytes after the end mark are ignored.
std::vector<Variable> decode(std::string_view bytes, const std::string& source = "");

// The whole variables of a memory file that ends early (cut short, or empty): those
// before the cut, or before the first that does not parse; nothing when not even the
// first parses although the bytes go on (not a memory file).
std::optional<std::vector<Variable>> decode_complete_part(std::string_view bytes);

// Saves the variables whose names begin with prefix (without regard to case; an empty
// prefix saves all) to the host file path, written beside it and renamed over it, so a
// failed write leaves the old file. Raises as encode() and as the file system does.
void save(io::FileSystem& fs, const std::string& path, std::span<const Variable> vars,
          std::string_view prefix);

// The variables of the memory file at the host path, as decode() gives them. A file that
// cannot be opened raises the file system's open error.
std::vector<Variable> restore(io::FileSystem& fs, const std::string& path);
// The same through decode_complete_part().
std::optional<std::vector<Variable>> restore_complete_part(io::FileSystem& fs, const std::string& path);

}  // namespace kelv::rt::memvar
