#pragma once
// A frequency record as the exchange formats carry it (trimmed texts, code page 437),
// read from and written into a frequency table; and the warnings an exchange collects
// for the user ("line 12: ...").

#include <string>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::data {

struct ExchangedRecord {
  std::string agency, frequency, callsign, city, county, state, group, position, tones, comment;
};

using ExchangeWarnings = std::vector<std::string>;

// The current record of a frequency table, trimmed.
ExchangedRecord exchanged_record(const rt::WorkArea& area);

struct ExportedRecord {
  rt::RecNo rec;
  ExchangedRecord fields;
  double mhz;
};
// The records an export writes, in record order: those not deleted whose frequency is a
// number of MHz. Another record with a frequency or an agency is left out with a warning.
std::vector<ExportedRecord> records_to_export(rt::WorkArea& area, ExchangeWarnings& warnings);

// Writes a new frequency table at `path` holding `records` (VERSION "3.50"; the
// placeholder when there are none), through the one replacing write, so a failure leaves
// nothing at `path`. A text longer than its field is cut, with a warning naming
// `lines[i]` (the source line of record i). Refuses a `path` that exists (an open error),
// so no table of the user's is replaced.
void write_new_frequency_table(rt::io::FileSystem& fs, const std::string& path,
                               const std::vector<ExchangedRecord>& records, const std::vector<int>& lines,
                               ExchangeWarnings& warnings);

}  // namespace kelv::data
