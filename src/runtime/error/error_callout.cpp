/*
 * Turns a handler's answer into a retry, an abandoned operation or the program's end; only Print
 * and Open errors hand the answer back to run().
 */
#include "runtime/error/error_callout.hpp"

namespace kelv::rt {

Error ErrorCallout::out_of_memory(std::source_location where) {
  return Error({.kind = ErrorKind::Misc, .description = "not enough memory", .operation = "MEMORY", .values = {},
                .dos_error = 8},
               where);
}

bool ErrorCallout::answer(const Error& error) {
  if (!handler_) throw error;
  const bool yes = handler_(error);
  switch (error.kind()) {
    case ErrorKind::Print:
    case ErrorKind::Open:
      return yes;
    default:
      // Reached whatever the handler answered.
      if (end_) end_(1);
      throw ProgramEnd{1};
  }
}

}  // namespace kelv::rt
