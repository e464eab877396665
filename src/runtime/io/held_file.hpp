#pragma once
// A file another program holds (File::try_lock refused): the one failure every writer
// raises for it, so that the program's handlers see NETERR() and a tool can name it.

#include <string>

#include "runtime/error/error.hpp"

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

}  // namespace kelv::rt::io
