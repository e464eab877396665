#pragma once
// The printer services of the era over the host: the readiness test of the first parallel
// printer, positioned output and form feeds to it (PrintHead), and printer output
// redirected to a file. A redirected job is collected and, when the redirection ends,
// written as a new file that replaces the old one whole, so an abandoned job leaves the old
// file as it was. Output the printer refuses goes to the error call-out as "printer not
// ready" (see PrinterOutput); a redirected file that cannot be written does too, so the
// user may free room and retry.

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "runtime/error/error_callout.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/printer/print_head.hpp"
#include "runtime/printer/printer_port.hpp"

namespace kelv::rt {

class Printer {
 public:
  // `fs` is where redirected output is written; both it and `callout` (may be null) must
  // outlive the printer.
  Printer(PrinterSetting setting, io::FileSystem& fs, ErrorCallout* callout);
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // ISPRINTER: whether the first parallel printer can take output (redirection aside).
  bool ready() { return device_->ready(); }
  // The port replaced by `device` (a test's printer), which must outlive its use;
  // nullptr puts the port back.
  void attach(OutputDevice* device) { device_ = device ? device : &port_; }

  // SET PRINTER TO file: from now on printer output is collected for the host file at
  // `host_path`, from the top of a page.
  void redirect_to(std::string host_path);
  // SET PRINTER TO: writes what was collected as the new file and sends printer output to
  // the port again.
  void end_redirect(std::source_location where = std::source_location::current());

  // @ row, col SAY text with the device set to the printer.
  void say(int row, int col, std::string_view text, std::source_location where = std::source_location::current());
  // EJECT.
  void eject(std::source_location where = std::source_location::current());
  // The end of a job on the port: what the head holds goes out and the connection
  // closes, so a spooler prints it.
  void end_job(std::source_location where = std::source_location::current());

 private:
  struct Collected final : OutputDevice {
    std::string bytes;
    std::size_t write(std::string_view more) override {
      bytes.append(more);
      return more.size();
    }
  };
  void send(std::string_view bytes, std::source_location where);

  PrinterPort port_;
  OutputDevice* device_;  // the port, or a test's device
  io::FileSystem& fs_;
  ErrorCallout* callout_;
  PrintHead head_;
  std::optional<std::string> redirected_to_;
  Collected collected_;
};

}  // namespace kelv::rt
