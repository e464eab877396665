#pragma once
// A file another program holds (File::try_lock refused): the one failure every writer
// raises for it, so that the program's handlers see NETERR() and a tool can name it.

#include <string>

#include "runtime/error/error.hpp"
#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

// DOS error 32, sharing violation.
inline constexpr int kSharingViolation = 32;
inline constexpr const char* kHeldDescription = "open in another program";

[[noreturn]] inline void raise_held_elsewhere(const std::string& path,
                                              std::source_location where = std::source_location::current()) {
  raise({.kind = ErrorKind::Open,
         .description = kHeldDescription,
         .operation = "OPEN",
         .values = {path},
         .dos_error = kSharingViolation,
         .held_by_other = true},
        where);
}

inline bool held_elsewhere(const Error& e) { return e.kind() == ErrorKind::Open && e.info().held_by_other; }

// Whether an open of the existing file at path for writing (here or in another program)
// holds it now, asking without keeping anything. False for a file that cannot be opened
// for writing: nobody can hold that one for writing either.
inline bool held_now(FileSystem& fs, const std::string& path) {
  try {
    return !fs.open(path, OpenMode::ReadWrite)->try_lock();
  } catch (const Error&) {
    return false;
  }
}

}  // namespace kelv::rt::io
