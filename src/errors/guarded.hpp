#pragma once
// An operation of the run-time services run the way the services run it: a failure goes
// to its handler, whose answer decides what happens next.

#include <utility>

#include "context/services.hpp"
#include "errors/errors.hpp"

namespace kelv::errors {

// Runs op(). On an rt::Error the handler for its kind runs: a printer answered Yes runs
// op again; an abandoned open (a table held by another program) gives false; after the
// miscellaneous handler the program ends; the other handlers end it themselves. True
// when op completed.
template <class Op>
bool guarded(ctx::App& app, Op&& op) {
  for (;;) {
    try {
      std::forward<Op>(op)();
      return true;
    } catch (const rt::Error& e) {
      bool answer = handle_error(app, e);
      if (e.kind() == rt::ErrorKind::Print && answer) continue;
      if (e.kind() == rt::ErrorKind::Open && !answer) return false;
      ctx::end_program(app, 1);
    }
  }
}

}  // namespace kelv::errors
