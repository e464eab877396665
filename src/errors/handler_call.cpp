/*
 * Flattens an rt::Error into the plain record that the handlers read, taking procedure and line
 * from the error's source location.
 */
#include "errors/errors.hpp"

namespace kelv::errors {

namespace {

// "void kelv::data::FILECHK(kelv::ctx::App&)" -> "FILECHK": the procedure's own name.
std::string procedure_name(const char* signature) {
  std::string s = signature;
  // The parameter list goes first: its types hold "::" too, and the search from the right would
  // otherwise find "App&)" instead of "FILECHK".
  std::size_t open = s.find('(');
  if (open != std::string::npos) s.erase(open);
  std::size_t colon = s.rfind("::");
  if (colon != std::string::npos) s.erase(0, colon + 2);
  // Matters for a function outside any namespace, where the return type is still in front: "int
  // main" gives "main".
  std::size_t blank = s.rfind(' ');
  if (blank != std::string::npos) s.erase(0, blank + 1);
  return s;
}

}  // namespace

HandlerCall handler_call(const rt::Error& error) {
  const rt::ErrorInfo& info = error.info();
  return HandlerCall{.name = procedure_name(error.where().function_name()),
                     .line = int(error.where().line()),
                     .info = info.description,
                     .model = info.operation,
                     .values = info.values,
                     .dos_error = info.dos_error,
                     .held_by_other = info.held_by_other};
}

}  // namespace kelv::errors
