#pragma once
// Whole text files for the exchange formats: read at once, written whole or not at all.

#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/io/file_system.hpp"

namespace kelv::data {

// The lines of the file at `path` (CR LF or LF ends), a UTF-8 byte-order mark removed.
std::vector<std::string> read_exchange_lines(rt::io::FileSystem& fs, const std::string& path);

// Writes `text` as the file at `path`, replacing it only once complete.
void write_exchange_file(rt::io::FileSystem& fs, const std::string& path, std::string_view text);

// A number of MHz with six decimals ("154.190000").
std::string mhz_text(double mhz);
// A number of MHz as a frequency field's text, with at least three decimals ("154.190",
// "462.5625").
std::string frequency_text(double mhz);
// MHz text ("154.19", "154.190000") as a frequency field's text; nothing when it is no
// positive number.
std::optional<std::string> frequency_of_mhz(std::string_view mhz);
// The frequency field's text as a number of MHz; nothing when it is none.
std::optional<double> mhz_of_frequency(std::string_view frequency);

}  // namespace kelv::data
