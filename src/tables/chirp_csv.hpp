#pragma once
// The generic CSV of the common radio programming program: 21 columns with a header line,
// one channel a row. How our fields map to its columns:
//   Location   POSITION when it is a number not given to an earlier row, else the next
//              number from 1 that no row has
//   Name       the agency, whole
//   Frequency  FREQUENCY in MHz with six decimals
//   Duplex ... Power   chirp_channel.hpp: from TONES, the band and the record's settings
//   Comment    "Callsign X; City X; County X; State X; Group X; Tones X; Note X" for
//              the fields that are not empty (Tones only when they are no CTCSS tone or
//              DCS code), the note's text bare when no field is there to label
// Reading takes the columns by their header names, in any order; a comment made of those
// labels gives the fields back, any other comment is the note's text.

#include <string>

#include "runtime/table/read_spread.hpp"
#include "tables/exchanged_record.hpp"

namespace kelv::data {

// Writes every record of the table in `area` that is not deleted and has a frequency,
// in record order, to `csv` ("-": standard output; a file is replaced once complete). A
// record without a usable frequency is left out with a warning.
void chirp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& csv, ExchangeWarnings& warnings);

// A new frequency table at `table` from the CSV file `csv` ("-": standard input): a UTF-8
// byte-order mark and lines starting with "#" are passed over; rows with an empty or zero
// frequency are skipped (the CSV's empty channels). A row that cannot be read (another
// number of fields than the header, a Frequency that is no number, a value the CSV does
// not take), or a header without a Frequency column, raises an error naming the line, and
// nothing is written. An existing `table` is replaced only when `replace`. The rows are
// read on several cores (`spread`), the table and warnings the same however spread.
void chirp_import(rt::io::FileSystem& fs, const std::string& csv, const std::string& table, bool replace,
                  ExchangeWarnings& warnings, rt::ReadSpread spread = {});

}  // namespace kelv::data
