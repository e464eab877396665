/*
 * Formats through head_ and passes the finished bytes to a sink that send() picks for each call:
 * collected_ while redirected_to_ is set, device_ otherwise. Write errors go through
 * run_reported(), which can run the failed step again.
 */
#include "runtime/printer/printer.hpp"

#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/printer/printer_output.hpp"

namespace kelv::rt {

Printer::Printer(PrinterSetting setting, io::FileSystem& fs, ErrorCallout* callout)
    : port_(std::move(setting)), device_(&port_), fs_(fs), callout_(callout) {}

void Printer::redirect_to(std::string host_path) {
  redirected_to_ = std::move(host_path);
  collected_.bytes.clear();
  head_.reset();
}

void Printer::end_redirect(std::source_location where) {
  if (!redirected_to_) return;
  collected_.write(head_.flush());
  const std::string path = *redirected_to_;
  run_reported(callout_, where, [&] {
    try {
      io::write_replacing(fs_, path, [&](io::File& file) {
        file.write_at(0, collected_.bytes.data(), collected_.bytes.size());
      });
    } catch (const Error& e) {
      raise({.kind = ErrorKind::Print,
             .description = "printer file not written: " + e.info().description,
             .operation = "PRINT",
             .values = {path},
             .dos_error = e.info().dos_error});
    }
  });
  redirected_to_.reset();
  collected_.bytes.clear();
  head_.reset();
}

void Printer::send(std::string_view bytes, std::source_location where) {
  // Text on the head's current row yields no bytes yet; passing that on would make the port open a
  // connection for nothing.
  if (bytes.empty()) return;
  OutputDevice& device = redirected_to_ ? collected_ : *device_;
  PrinterOutput(device, callout_).write(bytes, where);
}

void Printer::say(int row, int col, std::string_view text, std::source_location where) {
  send(head_.say(row, col, text), where);
}

void Printer::eject(std::source_location where) { send(head_.eject(), where); }

void Printer::end_job(std::source_location where) {
  send(head_.flush(), where);
  if (!redirected_to_) device_->close();
}

}  // namespace kelv::rt
