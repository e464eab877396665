/*
 * Puts an error to the installed handler, whose answer counts for Print and Open errors alone.
 */
#include "runtime/error/error_callout.hpp"

namespace kelv::rt {

bool ErrorCallout::answer(const Error& error) {
  if (!handler_) throw error;
  const bool yes = handler_(error);
  switch (error.kind()) {
    case ErrorKind::Print:
    case ErrorKind::Open:
      return yes;
    default:
      if (end_) end_(1);
      throw ProgramEnd{1};
  }
}

}  // namespace kelv::rt
