#include "runtime/printer/printer_output.hpp"

#include <algorithm>

namespace kelv::rt {

bool PrinterOutput::write(std::string_view text, std::source_location where) {
  // A retry runs this again on what is left of text.
  return run_reported(callout_, where, [&] {
    text.remove_prefix(std::min(device_.write(text), text.size()));
    if (!text.empty())
      raise({.kind = ErrorKind::Print, .description = "printer not ready", .operation = "PRINT", .values = {}});
  });
}

}  // namespace kelv::rt
