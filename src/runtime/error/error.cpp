/*
 * Builds the message of an Error from its ErrorInfo, throws it, and maps host errno values to DOS
 * error numbers.
 */
#include "runtime/error/error.hpp"

#include <cerrno>

namespace kelv::rt {

const char* to_string(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Expression: return "expression error";
    case ErrorKind::Undefined: return "undefined";
    case ErrorKind::Misc: return "error";
    case ErrorKind::Open: return "open error";
    case ErrorKind::Database: return "table error";
    case ErrorKind::Print: return "printer not ready";
  }
  return "error";
}

namespace {
// Empty parts are left out: kind Open with operation "USE" and the value "A.DBF" gives "open error
// in USE [A.DBF]".
std::string message_of(const ErrorInfo& info) {
  std::string text = to_string(info.kind);
  if (!info.operation.empty()) text += " in " + info.operation;
  if (!info.description.empty()) text += ": " + info.description;
  for (const auto& v : info.values) text += " [" + v + "]";
  return text;
}
}  // namespace

// The base class is initialized first, so message_of() reads info before it is moved into info_.
Error::Error(ErrorInfo info, std::source_location where)
    : std::runtime_error(message_of(info)), info_(std::move(info)), where_(where) {}

void raise(ErrorInfo info, std::source_location where) { throw Error(std::move(info), where); }

int dos_error_from_errno(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: return 5;
    case ENOMEM: return 8;
    case EEXIST: return 80;
    case ENOSPC: case EDQUOT: case EFBIG: return 39;
    case EBUSY: case ETXTBSY: return 32;
    case EIO: return 31;
    // An errno without a case of its own gets the same number as EIO, so no error maps to 0.
    default: return 31;  // general failure
  }
}

}  // namespace kelv::rt
