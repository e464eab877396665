#pragma once
// kelvtool's commands for the exchange formats of other radio programs:
//   chirp-export TABLE FILE.csv    chirp-import FILE.csv TABLE
//   gqrx-export TABLE FILE.csv     gqrx-import FILE.csv TABLE

#include <optional>
#include <string>
#include <vector>

namespace kelv::tool {

// The exit status of the exchange command `args` names (warnings go to stderr), or
// nothing when args name none. Errors propagate as rt::Error.
std::optional<int> run_exchange_command(const std::vector<std::string>& args);

}  // namespace kelv::tool
