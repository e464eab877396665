/*
 * Moves records between a frequency table and the trimmed texts of the exchange formats. One slot
 * table pairs field names with members and serves both directions: exchanged_record reads through
 * it, for records_to_export among others, and write_new_frequency_table fills a new table through
 * it. Problems with single records become warnings, while an existing target raises an error.
 */
#include "data/exchanged_record.hpp"

#include "data/exchange_file.hpp"
#include "data/frequency_layout.hpp"
#include "data/frequency_table.hpp"
#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

// The pointer to member lets one loop reach each text of a record without naming it.
struct Slot {
  const char* field;
  std::string ExchangedRecord::*member;
};

// A field missing here would be neither exported nor imported; the order does not matter, as
// fields are looked up by name.
constexpr Slot kSlots[] = {
    {"AGENCY_NAM", &ExchangedRecord::agency}, {"FREQUENCY", &ExchangedRecord::frequency},
    {"CALLSIGN", &ExchangedRecord::callsign}, {"CITY", &ExchangedRecord::city},
    {"COUNTY", &ExchangedRecord::county},     {"STATE", &ExchangedRecord::state},
    {"GROUP", &ExchangedRecord::group},       {"POSITION", &ExchangedRecord::position},
    {"TONES", &ExchangedRecord::tones},       {"DOORCOMM", &ExchangedRecord::comment},
};

}  // namespace

ExchangedRecord exchanged_record(const rt::WorkArea& area) {
  ExchangedRecord r;
  for (const Slot& s : kSlots) r.*s.member = rt::alltrim(area.raw(frequency_field(area, s.field)));
  return r;
}

std::vector<ExportedRecord> records_to_export(rt::WorkArea& area, ExchangeWarnings& warnings) {
  std::vector<ExportedRecord> out;
  // Record numbers start at 1. The loop moves the area's record pointer and does not put it back.
  for (rt::RecNo rec = 1; rec <= area.reccount(); ++rec) {
    area.go_to(rec);
    if (area.deleted()) continue;
    ExchangedRecord r = exchanged_record(area);
    const std::optional<double> mhz = mhz_of_frequency(r.frequency);
    if (mhz) out.push_back({rec, std::move(r), *mhz});
    else if (!r.agency.empty() || !r.frequency.empty())
      warnings.push_back("record " + std::to_string(rec) + ": no frequency in MHz, left out: " + r.frequency);
  }
  return out;
}

void write_new_frequency_table(rt::io::FileSystem& fs, const std::string& path,
                               const std::vector<ExchangedRecord>& records, const std::vector<int>& lines,
                               ExchangeWarnings& warnings) {
  // Checked before anything is built, because the replacing write below would otherwise take the
  // place of the existing file.
  if (fs.exists(path))
    rt::raise({.kind = rt::ErrorKind::Open, .description = "a file of that name exists", .operation = "CREATE",
               .values = {path}, .dos_error = 80});
  rt::io::build_replacing(fs, path, [&](const std::string& building) {
    rt::WorkArea area('D');
    area.create(fs, building, frequency_fields());
    // `lines` runs parallel to `records` and needs an entry for each of them, though it is read
    // only when a text is too long.
    for (std::size_t i = 0; i < records.size(); ++i) {
      area.append_blank();
      for (const Slot& s : kSlots) {
        const std::size_t f = frequency_field(area, s.field);
        const std::string& text = records[i].*s.member;
        if (text.size() > area.field(f).width)
          warnings.push_back("line " + std::to_string(lines.at(i)) + ": " + s.field + " cut to " +
                             std::to_string(area.field(f).width) + " characters: " + text);
        area.replace(f, text);
      }
    }
    // Comes after the loop, since only then is it known whether the table stayed empty.
    add_placeholder_if_empty(area);
    stamp_version(area);
    // Closed within the callback, so the table is no longer open when build_replacing carries on
    // with the finished file.
    area.close();
  });
}

}  // namespace kelv::data
