#pragma once
// Reading the sources of the tables that come with the system (assets/codes.txt and
// assets/help.txt): lines starting with "#" are notes.

#include <string>
#include <utility>
#include <vector>

namespace kelv::tools {

// "code<TAB>meaning" lines, in their order. Throws std::runtime_error naming the line
// when one has no tab.
std::vector<std::pair<std::string, std::string>> read_codes(const std::string& path);

// Topics started by "@KEY" lines, each with the text up to the next topic: lines ended by
// CR LF, as the text editor keeps hard line ends, trailing empty lines dropped.
std::vector<std::pair<std::string, std::string>> read_help(const std::string& path);

}  // namespace kelv::tools
