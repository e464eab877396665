#pragma once
// The JSON bookmark file of the common SDR program's frequency manager:
//   {"bookmarks": {NAME: {"frequency": Hz, "bandwidth": Hz, "mode": N}, ...}}
// with N 0 NFM, 1 WFM, 2 AM, 3 DSB, 4 USB, 5 CW, 6 LSB, 7 RAW. How our fields map:
//   NAME       the agency; names are the keys, so equal names are numbered
//              (unique_names.hpp) in agency order, the bookmarks going out in
//              record order
//   frequency  FREQUENCY in Hz
//   mode       the settings' mode number, else the one for the record's mode
//   bandwidth  the settings' bandwidth, else the mode's usual one

#include <string>

#include "runtime/table/read_spread.hpp"
#include "tables/exchanged_record.hpp"

namespace kelv::data {

// Writes the records of `area` that are not deleted and have a frequency to `file`
// ("-": standard output; a file is replaced once complete), in record order, the names
// numbered in the order of the table's first index (agency, then frequency), or of the
// table's own keys when that index does not fit the table (no index is built).
void sdrpp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings);
// The same with the names numbered over the index as `spread` says (threads, and bytes of
// index entries a range holds): the file is the same however spread.
void sdrpp_export_spread(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file,
                         ExchangeWarnings& warnings, rt::ReadSpread spread);

// A new frequency table at `table` from the bookmark file `file` ("-": standard input),
// one record per bookmark in the file's order; the mode and bandwidth become the
// record's settings where the record would not give them by itself. A file that is no
// JSON, or a bookmark without a frequency of Hz, raises an error, and nothing is written.
// An existing `table` is replaced only when `replace`. The bookmarks are read on
// several cores (`spread`), the table and warnings the same however spread.
void sdrpp_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table, bool replace,
                  ExchangeWarnings& warnings, rt::ReadSpread spread = {});

}  // namespace kelv::data
