#pragma once
// The bookmark file of the common software-defined receiver program: a tag section (one
// line "tag; colour" per tag used) up to the first blank line, then one line per channel:
// frequency in Hz; name; modulation; bandwidth; tags (separated by ","). The receiver
// splits its lines on ";" without quotes and sorts the bookmarks by frequency itself.
// How our fields map:
//   frequency  FREQUENCY in MHz, as whole Hz
//   name       the agency ("; " in it written as ", ", with a warning)
//   modulation the settings' modulation, else the one for the record's mode
//   bandwidth  the settings' bandwidth, else the modulation's usual one
//   tags       the group and the settings' further tags ("Untagged" for none; a "," or
//              ";" in them written as "/", with a warning)

#include <string>

#include "runtime/table/read_spread.hpp"
#include "tables/exchanged_record.hpp"

namespace kelv::data {

// Writes the records of `area` that are not deleted and have a frequency, in record
// order, to `file` ("-": standard output; a file is replaced once complete).
void gqrx_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings);

// A new frequency table at `table` from the bookmark file `file` ("-": standard input):
// the tag section is passed over; the first tag of a line becomes its group (none for
// "Untagged" alone), the others, the modulation and the bandwidth the record's settings
// where the record would not give them by itself. A bookmark line that is not five
// fields, or whose frequency or bandwidth is no number, raises an error naming it, and
// nothing is written. An existing `table` is replaced only when `replace`. The lines are
// read on several cores (`spread`), the table and warnings the same however spread.
void gqrx_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table, bool replace,
                 ExchangeWarnings& warnings, rt::ReadSpread spread = {});

}  // namespace kelv::data
