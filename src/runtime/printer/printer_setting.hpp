#pragma once
// Where the first parallel printer is on the host, from KELV_PRINTER: unset or blank, no
// printer (never ready); "|command words" a spooler command started for each job and fed
// the job on its standard input, run without a shell, its words split on blanks; any
// other text a host file or device the jobs are written to directly (added at its end).

#include <string>
#include <string_view>
#include <vector>

#include "runtime/fs/environment.hpp"

namespace kelv::rt {

struct PrinterSetting {
  enum class Kind { None, Device, Command };
  Kind kind = Kind::None;
  std::string device;                 // Device: the host path
  std::vector<std::string> command;   // Command: the program and its arguments

  // Parses a KELV_PRINTER text; a "|" with no command after it is no printer.
  static PrinterSetting parse(std::string_view text);
  // From env's KELV_PRINTER.
  static PrinterSetting from_environment(const Environment& env);
};

}  // namespace kelv::rt
