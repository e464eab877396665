#pragma once
// The generic CSV of the common radio programming program: 21 columns with a header line,
// one channel a row. How our fields map to its columns:
//   Location   POSITION when it is a number, else the row number
//   Name       the agency, cut to kChirpNameLength characters
//   Frequency  FREQUENCY in MHz with six decimals
//   Tone ...   TONES: a CTCSS tone gives "TSQL" with both tone frequencies, a DCS code
//              "DTCS" with the code; any other text goes to Comment
//   Comment    "Callsign X; City X; County X; State X; Group X; Tones X; Note X" for
//              the fields that are not empty (Note is DOORCOMM)
//   Mode "FM", Duplex empty, Offset 0, TStep 5.00, the rest empty.
// Reading takes the columns by their header names, in any order.

#include <string>

#include "data/exchanged_record.hpp"

namespace kelv::data {

// Most radios show this many characters of a channel name, so the name stays the same
// whichever radio the file goes to.
inline constexpr std::size_t kChirpNameLength = 8;

// Writes every record of the table in `area` that is not deleted and has a frequency,
// in record order, to `csv` (replaced whole). A record without a usable frequency is left
// out with a warning.
void chirp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& csv, ExchangeWarnings& warnings);

// A new frequency table at `table` from the CSV file `csv`: a UTF-8 byte-order mark and
// lines starting with "#" are passed over; rows with an empty or zero frequency are
// skipped. A row with another number of fields than the header, or a header without a
// Frequency column, raises an error naming the line, and nothing is written.
void chirp_import(rt::io::FileSystem& fs, const std::string& csv, const std::string& table,
                  ExchangeWarnings& warnings);

}  // namespace kelv::data
