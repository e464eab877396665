/*
 * Installs the error call-outs; both lambdas hold app by reference, so it must outlive them.
 */
#include "context/services.hpp"
#include "errors/errors.hpp"

namespace kelv::errors {

void ERRORSYS(ctx::App& app) {
  app.errors.install([&app](const rt::Error& error) { return handle_error(app, error); },
                     [&app](int status) { ctx::end_program(app, status); });
}

}  // namespace kelv::errors
