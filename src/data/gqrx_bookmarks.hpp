#pragma once
// The bookmark file of the common software-defined receiver program: a tag section (one
// tag per group, each with a colour), a blank line, then one line per channel:
// frequency in Hz; name; modulation; bandwidth; tags. How our fields map:
//   frequency  FREQUENCY in MHz, as whole Hz
//   name       the agency
//   modulation "Narrow FM", bandwidth 10000
//   tags       the group ("Untagged" for a record without one)
// Fields are separated by ";", so a ";" in a name or group is written as ",", with a
// warning.

#include <string>

#include "data/exchanged_record.hpp"

namespace kelv::data {

// Writes the records of `area` that are not deleted and have a frequency, sorted by
// frequency (equal ones in record order), to `file` (replaced whole).
void gqrx_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings);

// A new frequency table at `table` from the bookmark file `file`: the tag section is
// passed over, the first tag of a line other than "Untagged" becomes its group. A line
// with another number of fields raises an error naming it, and nothing is written.
void gqrx_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table,
                 ExchangeWarnings& warnings);

}  // namespace kelv::data
