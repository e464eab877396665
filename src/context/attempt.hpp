#pragma once
// A call of a run-time service that is not one of the context's own objects (a memory
// file, a structure table, an index inspection), run as one operation of the program's
// statement: a failure goes to the error handlers with the caller's line, and the
// statement goes on by their answer.

#include <source_location>
#include <utility>

#include "context/app.hpp"

namespace kelv::ctx {

// True when op completed, false when the handlers abandoned it.
template <class Op>
bool attempt(App& app, Op&& op, std::source_location where = std::source_location::current()) {
  return app.errors.run(where, std::forward<Op>(op));
}

}  // namespace kelv::ctx
