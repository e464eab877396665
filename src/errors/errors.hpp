#pragma once
// The program's error handlers: what happens when an operation of the run-time services
// fails. A failure arrives as rt::Error; handle_error() routes it by its kind to the
// handler of that kind, which either lets the program go on (its result tells the
// failing operation what to do) or ends it.

#include <string>
#include <vector>

#include "context/app.hpp"
#include "runtime/error/error.hpp"

namespace kelv::errors {

// What the services hand a handler: where and how the error arose.
struct HandlerCall {
  std::string name;                 // NAME: the procedure in which it arose
  int line = 0;                     // LINE: the failing statement's line
  std::string info;                 // INFO: a short description
  std::string model;                // MODEL: the failed operation ("USE", "RESTORE" ...)
  std::vector<std::string> values;  // _1 ... _3: the values involved
  int dos_error = 0;                // what DOSERROR() reports
  bool held_by_other = false;       // what NETERR() reports
};

// The handler call for a raised error; the line and procedure come from its source
// location.
HandlerCall handler_call(const rt::Error& error);

// The entry of the error handlers, run once at start-up: installs handle_error as the
// services' error call-out, so that each failure reaches its handler inside the failing
// operation.
void ERRORSYS(ctx::App& app);

// Each runs SHUTDOWN with its code: "1", "2" and "5".
[[noreturn]] void EXPR_ERROR(ctx::App& app, const HandlerCall& call);
[[noreturn]] void UNDEF_ERRO(ctx::App& app, const HandlerCall& call);
[[noreturn]] void DB_ERROR(ctx::App& app, const HandlerCall& call);
// False (abandon the open, go on) for a USE of a file another program holds; any other
// open failure runs SHUTDOWN with "4".
bool OPEN_ERROR(ctx::App& app, const HandlerCall& call);
// Clears the screen, shows the DOS error number on row 0 and waits for a key; true.
// The caller then ends the program.
bool MISC_ERROR(ctx::App& app, const HandlerCall& call);
// Asks "Printer Not Ready" / "Retry? (Y/N)" on row 0: Y gives true with row 0 put back
// (retry), N runs SHUTDOWN with "6".
bool PRINT_ERRO(ctx::App& app, const HandlerCall& call);

// Restores the start-up video mode and colour, shows "KELVARA! Error Code " msg and the
// line on row 0, closes all files, waits up to three seconds and ends the program.
[[noreturn]] void SHUTDOWN(ctx::App& app, const std::string& msg, int line);

// Calls the handler for error's kind and gives its result: true to retry (print) or
// after the miscellaneous handler, false to abandon the operation and go on. Handlers
// that end the program do not return.
bool handle_error(ctx::App& app, const rt::Error& error);

}  // namespace kelv::errors
