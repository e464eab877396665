/*
 * Replaces all globals with fresh ones, so it must run before anything that sets them.
 */
#include "app/program.hpp"

namespace kelv::app {

void DEF_PUBLIC(ctx::App& app) { app.g = ctx::Globals{}; }

}  // namespace kelv::app
