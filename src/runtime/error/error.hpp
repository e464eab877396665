#pragma once
// The run time's one typed error. Every failed operation of a run-time service raises
// it; the program's error handlers decide whether to retry, abandon or shut down.

#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelv::rt {

// Which handler a failure is routed to.
enum class ErrorKind {
  Expression,  // wrong operand types, an expression that cannot be evaluated or parsed
  Undefined,   // an undefined variable or procedure
  Misc,        // a command that cannot be run, other failures of the services
  Open,        // a file that cannot be opened or created
  Database,    // no table open, damaged table or index, value too large for a field
  Print,       // the printer is not ready
};

const char* to_string(ErrorKind kind);

struct ErrorInfo {
  ErrorKind kind = ErrorKind::Misc;
  std::string description;          // short text, e.g. "not a table: header too short"
  std::string operation;            // the failed operation, e.g. "USE", "APPEND", "SEEK"
  std::vector<std::string> values;  // values involved; for an open error the file name
  int dos_error = 0;                // the DOS error number that DOSERROR() reports
  bool held_by_other = false;       // the open failed because another program holds it
};

class Error : public std::runtime_error {
 public:
  Error(ErrorInfo info, std::source_location where);
  const ErrorInfo& info() const { return info_; }
  ErrorKind kind() const { return info_.kind; }
  // Where the failing statement stands; handlers show its line.
  const std::source_location& where() const { return where_; }
  // The same error arisen at `where`: a service places a failure at the program's call.
  Error at(std::source_location where) const { return Error(info_, where); }

 private:
  ErrorInfo info_;
  std::source_location where_;
};

[[noreturn]] void raise(ErrorInfo info,
                        std::source_location where = std::source_location::current());

// DOS error number for a host errno (2 file not found, 3 path not found, 5 access
// denied, 39 disk full ...).
int dos_error_from_errno(int err);

}  // namespace kelv::rt
