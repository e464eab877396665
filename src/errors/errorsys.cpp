#include "errors/errors.hpp"

namespace kelv::errors {

void ERRORSYS(ctx::App& app) {
  app.errors.install([&app](const rt::Error& error) { return handle_error(app, error); });
}

}  // namespace kelv::errors
