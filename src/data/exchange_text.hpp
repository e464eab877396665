#pragma once
// Texts between the tables (code page 437 bytes) and the exchange files (UTF-8).

#include <string>
#include <string_view>

#include "data/exchanged_record.hpp"

namespace kelv::data {

// UTF-8 text of source line `line` as code page 437. A character the code page lacks, or
// bytes that are not UTF-8, become "?" with a warning naming the line.
std::string cp437_of_utf8(std::string_view utf8, int line, ExchangeWarnings& warnings);

}  // namespace kelv::data
