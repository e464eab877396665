#pragma once
// The error call-out: how a failed operation of a service reaches the program's error
// handlers and acts on their answer, inside the failing operation.
//
// A service runs each of its public operations through run(), with the location of the
// program's call (a defaulted std::source_location parameter of the operation). An error
// raised anywhere below is placed at that call and handed to the installed handler, whose
// logical answer the operation acts on by the error's kind:
//   Print, answered true:  the operation runs again (a printer output that can go on
//                          where it stopped does so, see PrinterOutput);
//   Open, answered true:   the open is tried again;
//   Print or Open, false:  the operation is abandoned and run() gives false; the program
//                          goes on (an open leaves nothing open);
//   any other kind:        the program ends (ProgramEnd) once the handler returns.
// A handler may also end the program itself (throwing ProgramEnd). Without a handler the
// error is thrown, placed at the program's call. Operations that a service runs inside
// another one are not reported twice: only the outermost run() reports, with the
// program's line. Memory that runs out inside an operation (std::bad_alloc) is reported
// as a failure of its own: Misc, DOS error 8, insufficient memory.

#include <functional>
#include <new>
#include <source_location>
#include <utility>

#include "runtime/error/error.hpp"
#include "runtime/error/program_end.hpp"

namespace kelv::rt {

// The handlers as one call: the error with where it arose in the program, and the answer.
using ErrorHandler = std::function<bool(const Error&)>;

class ErrorCallout {
 public:
  ErrorCallout() = default;
  ErrorCallout(const ErrorCallout&) = delete;
  ErrorCallout& operator=(const ErrorCallout&) = delete;

  // `end` is the quit service the call-out ends the program with (it must throw
  // ProgramEnd); without one ProgramEnd is thrown as it stands.
  void install(ErrorHandler handler, std::function<void(int status)> end = {}) {
    handler_ = std::move(handler);
    end_ = std::move(end);
  }
  bool installed() const { return static_cast<bool>(handler_); }

  // Runs op() as one operation called from `where`; true when it completed, false when
  // it was abandoned on the handler's answer.
  template <class Op>
  bool run(std::source_location where, Op&& op) {
    if (depth_ > 0) {
      op();
      return true;
    }
    for (;;) {
      Depth inside(depth_);
      try {
        op();
        return true;
      } catch (const Error& e) {
        if (!answer(e.at(where))) return false;
      } catch (const std::bad_alloc&) {
        if (!answer(out_of_memory(where))) return false;
      }
    }
  }

 private:
  struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    int& d_;
  };
  static Error out_of_memory(std::source_location where);
  // True to run the operation again, false to abandon it; throws the error without a
  // handler and ProgramEnd where the program ends.
  bool answer(const Error& error);

  ErrorHandler handler_;
  std::function<void(int status)> end_;
  int depth_ = 0;
};

// run() through `callout` when there is one; without one, op() as it stands.
template <class Op>
bool run_reported(ErrorCallout* callout, std::source_location where, Op&& op) {
  if (!callout) {
    op();
    return true;
  }
  return callout->run(where, std::forward<Op>(op));
}

}  // namespace kelv::rt
