#pragma once
// kelvtool's commands for the exchange formats of other radio programs ("-" as FILE is
// standard output or input):
//   chirp-export TABLE FILE.csv    chirp-import [--force] FILE.csv TABLE
//   gqrx-export TABLE FILE.csv     gqrx-import [--force] FILE.csv TABLE
//   sdrpp-export TABLE FILE.json   sdrpp-import [--force] FILE.json TABLE

#include <optional>
#include <string>
#include <vector>

namespace kelv::tool {

// The exit status of the exchange command `args` names (warnings go to stderr as they
// arise), or nothing when args name none. Errors propagate as rt::Error.
std::optional<int> run_exchange_command(const std::vector<std::string>& args);

}  // namespace kelv::tool
