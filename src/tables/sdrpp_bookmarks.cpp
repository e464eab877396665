#include "tables/sdrpp_bookmarks.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>

#include "tables/exchange_file.hpp"
#include "tables/exchange_frequency.hpp"
#include "tables/exchange_text.hpp"
#include "tables/frequency_layout.hpp"
#include "tables/frequency_table.hpp"
#include "tables/index_name_numbers.hpp"
#include "tables/radio_modes.hpp"
#include "tables/receiver_mode.hpp"
#include "tables/sdrpp_json.hpp"
#include "tables/unique_names.hpp"
#include "runtime/error/error.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/index/sorted_keys.hpp"
#include "runtime/io/temporary_file.hpp"
#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/table_records.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

using nlohmann::json;

// Pages of the index held while walking it: a few MB, however large the table.
constexpr std::size_t kWalkPages = 1024;
// Names met in the records for each range the agency index's keys are cut into.
constexpr std::size_t kSamplesPerRange = 64;
// Ranges of the keys for each thread that numbers them: one that lost its core for a while
// leaves its share to the others.
constexpr std::size_t kRangesPerThread = 4;
// Keys of a table without a fitting index held at once while they are sorted.
constexpr std::size_t kNumberingRunBytes = 8 << 20;

[[noreturn]] void bad_file(const std::string& file, const std::string& what) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = what, .operation = "IMPORT", .values = {file}});
}

// Values as the library writes them; the plain ones, nearly all, without its writer,
// which costs more than the rest of a bookmark.
void append_number(std::string& out, double value) {
  if (!(value == std::floor(value) && std::fabs(value) < 9e15)) {
    out += json(value).dump();
    return;
  }
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
  out.append(digits, end);
}

void append_name(std::string& out, const std::string& cp437) {
  const bool plain =
      std::all_of(cp437.begin(), cp437.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
  if (!plain) {
    out += json(utf8_of_cp437(cp437)).dump();
    return;
  }
  out += '"';
  out += cp437;
  out += '"';
}

// The spill of the keys sorted for a table without a fitting index: in the system's
// folder for temporary files, as a reader writes nothing beside the table, and unnamed
// as soon as it is made.
rt::index::KeySpill numbering_spill(rt::io::FileSystem& fs) {
  std::error_code failed;
  std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
  if (failed) folder = "/tmp";
  const std::string name = "kelv-names-" + std::to_string(::getpid()) + rt::io::kTemporarySuffix;
  return {.fs = &fs, .path = (folder / name).string(), .run_bytes = kNumberingRunBytes};
}

// The number each record's name gets (UniqueNames), counted over the names in agency
// order: from the agency index's keys when it fits the table, on several cores (`spread`:
// threads, and bytes of the index's entries a range holds), else from the table's own
// keys sorted in runs through a spill file (so in the same small memory at any size).
// 4 bytes a record.
std::vector<std::int32_t> name_numbers(rt::WorkArea& area, rt::io::FileSystem& fs, ExportSource& source,
                                       ExchangeWarnings& warnings, rt::ReadSpread spread) {
  rt::TableFile& records = area.table();
  const rt::Field& agency = area.field(frequency_field(area, "AGENCY_NAM"));
  const std::size_t threads = spread.threads != 0 ? spread.threads : rt::pass_parts(records.record_count());
  // Which records go out is the table's to say (the index holds no deleted mark).
  std::vector<std::int32_t> numbers(std::size_t{records.record_count()} + 1, kNotNumbered);
  const rt::StoredRecords stored = records.stored_records();
  const std::vector<rt::RecordRange> parts = rt::split_records(stored.count(), rt::pass_parts(stored.count()));
  const rt::IndexSpec order1 = frequency_indexes(records.path())[0];
  std::unique_ptr<rt::index::IndexFile> index = rt::AreaIndexes::open_fitting(fs, records, order1, kWalkPages);
  std::size_t ranges = 1;
  if (index && spread.range_bytes != 0)
    ranges = std::size_t(std::uint64_t{index->entry_count()} * (index->key_width() + 4) / spread.range_bytes + 1);
  else if (index && threads > 1)
    ranges = threads * kRangesPerThread;
  const rt::RecNo every = std::max<rt::RecNo>(1, rt::RecNo(stored.count() / (ranges * kSamplesPerRange)));
  std::vector<std::vector<std::string>> samples(parts.size());
  rt::parallel_pass(stored, parts, [&](std::size_t part, const rt::RecordChunk& chunk) {
    for (rt::RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
      const std::string_view bytes = chunk.record(rec);
      if (source.writes(bytes)) numbers[rec] = 0;
      if (ranges > 1 && rec % every == 0) samples[part].emplace_back(bytes.substr(agency.offset, agency.width));
    }
  });
  if (index) {
    std::vector<std::string> met;
    for (std::vector<std::string>& part : samples) std::move(part.begin(), part.end(), std::back_inserter(met));
    number_names(fs, *index, order1.path, agency.width, cut_names(std::move(met), ranges), threads, numbers);
    return numbers;
  }
  warnings.add(order1.path + " " + rt::AreaIndexes::inspect(fs, records, {order1}).front().reason +
               ": answered from the table itself");
  rt::expr::RecordKey key(order1.key_expression, rt::field_slots(records), records.record_length());
  const rt::index::KeySpill spill = numbering_spill(fs);
  rt::index::SortedKeys sorted(
      records.record_count(), key.width(),
      [&](rt::RecNo rec, char* out) { std::memcpy(out, key.key_of(records.record(rec)).data(), key.width()); },
      &spill);
  sorted.sort();
  UniqueNames names;
  std::string name;
  std::string taken(key.width(), ' ');
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const rt::RecNo rec = sorted.take(i, taken.data());
    if (numbers[rec] == kNotNumbered) continue;
    name.assign(name_in(taken, agency.width));
    numbers[rec] = names.number(name);
  }
  return numbers;
}

}  // namespace

void sdrpp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings) {
  sdrpp_export_spread(area, fs, file, warnings, {});
}

void sdrpp_export_spread(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file,
                         ExchangeWarnings& warnings, rt::ReadSpread spread) {
  const rt::Field& agency = area.field(frequency_field(area, "AGENCY_NAM"));
  // The bookmark takes its name from the record as the index orders it.
  ExportSource source(area, fs, warnings, {"AGENCY_NAM"});
  const std::vector<std::int32_t> numbers = name_numbers(area, fs, source, warnings, spread);
  write_exchange_file(fs, file, [&](ExchangeWriter& out) {
    out.add("{\"bookmarks\":{");
    // Every bookmark but the first follows a comma.
    auto format = [&](const ExportSource::Place& place, const ExportedRecord& e) {
      const std::string name = rt::rtrim(e.bytes.substr(agency.offset, agency.width));
      const ChannelSettings& s = e.fields.note.settings;
      const int mode = s.sdr_mode.empty() ? sdrpp_mode(mode_of(s, e.hz)) : std::stoi(s.sdr_mode);
      // The keys in the order the library writes them.
      std::string& line = place.text;
      line += ',';
      append_name(line, UniqueNames::numbered(name, numbers[e.rec]));
      line += ":{\"bandwidth\":";
      append_number(line, bandwidth_of(s, double(sdrpp_bandwidth(mode))));
      line += ",\"frequency\":";
      append_number(line, double(e.hz));
      line += ",\"mode\":";
      append_number(line, mode);
      line += '}';
    };
    bool first = true;
    source.write_at_once(format, [&](std::string_view text) {
      if (first && !text.empty()) text.remove_prefix(1), first = false;
      out.add(text);
    });
    out.add("}}\n");
  });
}

void sdrpp_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table, bool replace,
                  ExchangeWarnings& warnings, rt::ReadSpread spread) {
  if (!is_standard_stream(file)) require_exchange_file(fs, file);
  auto record_of = [&](const Bookmark& b, int number, ExchangeWarnings& told) {
    const std::string where = "bookmark " + std::to_string(number);
    const std::optional<double> frequency = b.frequency;
    if (!frequency || !(*frequency >= 1) || *frequency > 1e13)
      bad_file(file, where + " (" + b.name + "): no frequency in Hz");
    const auto hz = std::int64_t(std::llround(*frequency));
    ExchangedRecord r;
    r.frequency = frequency_text(hz);
    r.agency = cp437_of_utf8(b.name, where, told);
    ChannelSettings& s = r.note.settings;
    const int mode = b.mode && *b.mode >= 0 && *b.mode < 100 ? int(*b.mode) : 0;
    const std::string chirp_mode = mode_of_sdrpp(mode);
    if (!chirp_mode.empty() && chirp_mode != band_mode(hz)) s.mode = chirp_mode;
    if (sdrpp_mode(mode_of(s, hz)) != mode) s.sdr_mode = std::to_string(mode);
    const double bandwidth = b.bandwidth.value_or(double(sdrpp_bandwidth(mode)));
    if (bandwidth != double(sdrpp_bandwidth(mode)))
      if (const std::optional<std::string> text = bandwidth_text(bandwidth)) s.bandwidth = *text;
    return std::pair(r, where);
  };
  NewFrequencyTable::build(fs, table, replace, warnings, [&](NewFrequencyTable& out) {
    const bool at_once = import_bookmarks_at_once(fs, file, out, spread, [&](const Bookmark& b, int number, NewRecords& made) {
      const auto [r, where] = record_of(b, number, made.warnings());
      made.add(r, where);
    });
    if (at_once) return;
    read_bookmarks(file, [&](const Bookmark& b, int number) {
      const auto [r, where] = record_of(b, number, warnings);
      out.add(r, where);
    });
  });
}

}  // namespace kelv::data
