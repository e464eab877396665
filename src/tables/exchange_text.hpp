#pragma once
// Texts between the tables (code page 437 bytes) and the exchange files (UTF-8).

#include <string>
#include <string_view>

#include "tables/exchanged_record.hpp"

namespace kelv::data {

// Code page 437 text as UTF-8 for a file or a terminal: control characters (a tab) stay
// as they are rather than becoming the screen's symbols for them.
std::string utf8_of_cp437(std::string_view cp437);
void append_utf8_of_cp437(std::string& out, std::string_view cp437);

// UTF-8 text of source line `line` as code page 437. A character the code page lacks, or
// bytes that are not UTF-8, become "?" with a warning naming the line.
std::string cp437_of_utf8(std::string_view utf8, int line, ExchangeWarnings& warnings);
// The same for a text whose place is told otherwise ("bookmark 3").
std::string cp437_of_utf8(std::string_view utf8, std::string_view where, ExchangeWarnings& warnings);

}  // namespace kelv::data
