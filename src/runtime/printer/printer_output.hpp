#pragma once
// Output to the printer with the error call-out's retry: when the device stops taking
// bytes, "printer not ready" goes to the handler, and a retry goes on from the first
// byte the device did not take, so no output is lost and none is sent twice.

#include <source_location>
#include <string_view>

#include "runtime/error/error_callout.hpp"
#include "runtime/printer/output_device.hpp"

namespace kelv::rt {

class PrinterOutput {
 public:
  // Both must outlive the output; without a call-out a device that is not ready raises.
  PrinterOutput(OutputDevice& device, ErrorCallout* callout) : device_(device), callout_(callout) {}

  // Sends text whole; false when the handler abandoned the rest of it.
  bool write(std::string_view text, std::source_location where = std::source_location::current());

 private:
  OutputDevice& device_;
  ErrorCallout* callout_;
};

}  // namespace kelv::rt
