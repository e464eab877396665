#include "tables/chirp_csv.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "tables/chirp_channel.hpp"
#include "tables/csv_line.hpp"
#include "tables/exchange_file.hpp"
#include "tables/exchange_rows.hpp"
#include "tables/exchange_frequency.hpp"
#include "tables/exchange_text.hpp"
#include "tables/radio_modes.hpp"
#include "tables/tone_setting.hpp"
#include "runtime/error/error.hpp"
#include "runtime/table/parallel_pass.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

constexpr std::array<const char*, 21> kColumns = {
    "Location", "Name",       "Frequency", "Duplex", "Offset", "Tone",    "rToneFreq",
    "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",      "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// The bytes a CSV field carries as they are: ASCII other than the separator, quotes and
// line ends.
constexpr auto kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 0x80; ++c) plain[std::size_t(c)] = c != ',' && c != '"' && c != '\r' && c != '\n';
  return plain;
}();

// Whether every byte of `text` is plain (kPlainByte), eight at a time: the fields are
// most of what an export looks at.
bool all_plain(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  auto has = [](std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if ((word & kHighs) || has(word, ',') || has(word, '"') || has(word, '\r') || has(word, '\n')) return false;
  }
  for (; at < text.size(); ++at)
    if (!kPlainByte[static_cast<unsigned char>(text[at])]) return false;
  return true;
}

// Setting columns a reader keeps what they gave for, at most.
constexpr std::size_t kMostMade = 4096;

// POSITION has three digits: the numbers it can give.
constexpr std::size_t kPositions = 1000;

// The parts of Comment that carry our fields, in the order they are written.
// A part is read as a field only when its value fits the field: "State Control" is a
// comment of someone else's.
struct CommentPart {
  std::string_view label;  // with the blank that follows it
  std::string ExchangedRecord::*member;
  std::size_t width;
};
constexpr CommentPart kCommentParts[] = {
    {"Callsign ", &ExchangedRecord::callsign, 8}, {"City ", &ExchangedRecord::city, 20},
    {"County ", &ExchangedRecord::county, 20},    {"State ", &ExchangedRecord::state, 2},
    {"Group ", &ExchangedRecord::group, 20},      {"Tones ", &ExchangedRecord::tones, 13}};
constexpr std::string_view kNoteLabel = "Note ";
constexpr std::string_view kPartSeparator = "; ";

// The Comment into `out`, whose memory is reused from record to record.
void write_comment(const ExchangedRecord& r, bool tones_in_comment, std::string& out) {
  out.clear();
  for (const CommentPart& p : kCommentParts) {
    if (p.member == &ExchangedRecord::tones && !tones_in_comment) continue;
    const std::string& value = r.*p.member;
    if (value.empty()) continue;
    if (!out.empty()) out += kPartSeparator;
    out += p.label;
    out += value;
  }
  if (out.empty()) {
    out = r.note.text;
    return;
  }
  if (r.note.text.empty()) return;
  out += kPartSeparator;
  out += kNoteLabel;
  out += r.note.text;
}

// Our fields back from a Comment we wrote; any other comment is the note's text, whole.
void read_comment(std::string_view comment, ExchangedRecord& r) {
  std::array<std::string_view, std::size(kCommentParts)> parts{};
  std::string_view note;
  bool labelled = false;
  for (std::string_view rest = comment; !rest.empty();) {
    const std::size_t end = rest.find(kPartSeparator);
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kPartSeparator.size());
    bool known = false;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const CommentPart& p = kCommentParts[k];
      if (!part.starts_with(p.label) || !parts[k].empty()) continue;
      const std::string_view value = rt::trim_view(part.substr(p.label.size()));
      if (!value.empty() && value.size() <= p.width) {
        parts[k] = value;
        known = labelled = true;
        break;
      }
    }
    // The note comes last, and may hold the separator itself.
    if (!known && labelled && part.starts_with(kNoteLabel)) {
      note = rt::trim_view(comment.substr(std::size_t(part.data() - comment.data()) + kNoteLabel.size()));
      break;
    }
    if (!known) {
      r.note.text = rt::trim_view(comment);
      return;
    }
  }
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (!parts[k].empty()) r.*kCommentParts[k].member = parts[k];
  r.note.text = note;
}

std::optional<std::size_t> position_number(std::string_view position) {
  if (position.empty() || position.size() > 3 || position.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::size_t n = 0;
  for (const char c : position) n = n * 10 + std::size_t(c - '0');
  return n;
}

// Locations: a POSITION number for the first record that has it, then the next number
// from 1 that no record has for the others. The others are counted ahead in blocks of
// records, so a range formatted on its own knows the numbers its records take.
class Locations {
 public:
  explicit Locations(ExportSource& source) {
    const rt::StoredRecords records = source.area().table().stored_records();
    const rt::RecNo count = records.count();
    const std::vector<rt::RecordRange> parts = rt::split_records(count, rt::pass_parts(count));
    // One look at every record: what each block writes, and each part's first claims.
    std::vector<std::uint32_t> in_block((std::size_t{count} + kBlock - 1) / kBlock);
    std::vector<std::array<rt::RecNo, kPositions>> claimed_in(parts.size());
    for (auto& part : claimed_in) part.fill(0);
    // The ranges start at blocks: no two threads count into one.
    rt::parallel_pass(records, parts, [&](std::size_t part, const rt::RecordChunk& chunk) {
      for (rt::RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
        const std::string_view bytes = chunk.record(rec);
        if (!source.writes(bytes)) continue;
        ++in_block[(rec - 1) / kBlock];
        const std::optional<std::size_t> n = position_number(source.position(bytes));
        if (n && claimed_in[part][*n] == 0) claimed_in[part][*n] = rec;
      }
    });
    // The earliest part's claim stands; the records that claim take no free number.
    claimed_.fill(0);
    for (const auto& part : claimed_in)
      for (std::size_t n = 0; n < kPositions; ++n)
        if (claimed_[n] == 0) claimed_[n] = part[n];
    for (std::size_t n = 0; n < kPositions; ++n) {
      if (claimed_[n] != 0) --in_block[(claimed_[n] - 1) / kBlock];
      else if (n > 0) free_.push_back(n);
    }
    before_block_.reserve(in_block.size());
    std::uint64_t before = 0;
    for (const std::uint32_t n : in_block) {
      before_block_.push_back(before);
      before += n;
    }
  }
  // The Location of record `rec` of the range from `range_first` (a block's first), where
  // `taken` records before it took a free number.
  std::size_t of(rt::RecNo rec, std::string_view position, rt::RecNo range_first, std::size_t& taken) const {
    const std::optional<std::size_t> n = position_number(position);
    if (n && claimed_[*n] == rec) return *n;
    const std::uint64_t rank = before_block_[(range_first - 1) / kBlock] + taken++;
    return rank < free_.size() ? free_[rank] : kPositions + std::size_t(rank - free_.size());
  }

 private:
  static constexpr rt::RecNo kBlock = 64;  // what split_records cuts ranges at
  std::array<rt::RecNo, kPositions> claimed_;
  std::vector<std::size_t> free_;            // below kPositions, in order
  std::vector<std::uint64_t> before_block_;  // records taking a free number before each block
};

// The columns from Duplex to Power as written (",-,0.600000,Tone,..."). Records without
// settings of their own share them by tones and band, so they are made once.
class SettingColumns {
 public:
  const std::string& of(const ExchangedRecord& r, std::int64_t hz) {
    if (!r.note.settings.empty()) return made_ = text(chirp_columns_of(r.tones, bases_.of(r.tones, hz), r.note.settings));
    key_.assign(r.tones);
    key_ += '|';
    key_ += band_mode(hz);
    auto found = shared_.find(key_);
    if (found == shared_.end()) {
      if (shared_.size() >= kMostShared) shared_.clear();
      found = shared_.emplace(key_, text(bases_.of(r.tones, hz))).first;
    }
    return found->second;
  }

 private:
  static constexpr std::size_t kMostShared = 4096;
  // The values are the CSV's own words and numbers: none needs quotes.
  static std::string text(const ChannelSettings& c) {
    std::string out;
    for (const ChirpColumn& col : kChirpSettingColumns) {
      out += ',';
      out += col.member == &ChannelSettings::offset ? mhz_text(*hz_of_decimal_mhz(c.offset)) : c.*col.member;
    }
    return out;
  }
  ChirpBaseColumns bases_;
  std::unordered_map<std::string, std::string> shared_;
  std::string key_, made_;
};

[[noreturn]] void bad_line(const ExchangeReader& in, int line, const std::string& what) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = "line " + std::to_string(line) + ": " + what,
             .operation = "IMPORT", .values = {in.path()}});
}

// A field that ran over line ends as one line: a table's field holds no line break.
std::string on_one_line(std::string text) {
  const auto line_end = [](char c) { return c == '\r' || c == '\n'; };
  if (std::none_of(text.begin(), text.end(), line_end)) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += line_end(text[i]) ? ' ' : text[i];
  }
  return out;
}

// A row's fields; a quoted field may run over line ends. False when one does not end.
bool read_row(ExchangeReader& in, std::string& line, std::vector<std::string>& fields) {
  bool ended = split_separated(line, ',', fields);
  std::string more;
  while (!ended && line.size() < kLongestExchangeLine && in.next(more)) {
    line += "\n" + more;
    ended = split_separated(line, ',', fields);
  }
  return ended;
}

}  // namespace

void chirp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& csv, ExchangeWarnings& warnings) {
  ExportSource source(area, fs, warnings);
  const Locations locations(source);
  // What each place formats with, of its own.
  struct Formatting {
    SettingColumns settings;
    std::string utf8, comment;
    rt::RecNo range_first = 0;
    std::size_t locations_taken = 0;
  };
  std::vector<Formatting> formatting(source.places());
  write_exchange_file(fs, csv, [&](ExchangeWriter& out) {
    std::string header;
    for (const char* column : kColumns) header += std::string(header.empty() ? "" : ",") + column;
    out.add(header + "\r\n");
    auto format = [&](const ExportSource::Place& place, const ExportedRecord& exported) {
      Formatting& f = formatting[place.number];
      if (f.range_first != place.range_first) f.range_first = place.range_first, f.locations_taken = 0;
      const ExchangedRecord& r = exported.fields;
      std::string& line = place.text;
      auto field = [&](std::string_view text, bool first = false) {
        if (!first) line += ',';
        // Nearly every field is plain ASCII that needs no quotes: it goes as it is.
        if (all_plain(text)) return line.append(text), void();
        if (!needs_quotes(text, ',')) return append_utf8_of_cp437(line, text);
        f.utf8.clear();
        append_utf8_of_cp437(f.utf8, text);
        append_field(line, f.utf8, ',');
      };
      // Location and Frequency are plain digits.
      char digits[24];
      const std::size_t location = locations.of(exported.rec, r.position, place.range_first, f.locations_taken);
      line.append(digits, std::to_chars(digits, digits + sizeof digits, location).ptr);
      field(r.agency);
      line += ',';
      append_mhz_text(line, exported.hz);
      line += f.settings.of(r, exported.hz);
      write_comment(r, parse_tones(r.tones).kind == ToneSetting::Kind::Other, f.comment);
      field(f.comment);
      line += ",,,,";
      line += "\r\n";
    };
    source.write_at_once(format, [&](std::string_view text) { out.add(text); });
  });
}

void chirp_import(rt::io::FileSystem& fs, const std::string& csv, const std::string& table, bool replace,
                  ExchangeWarnings& warnings, rt::ReadSpread spread) {
  ExchangeReader in(fs, csv);
  NewFrequencyTable::build(fs, table, replace, warnings, [&](NewFrequencyTable& out) {
    std::map<std::string, std::size_t> column;
    std::size_t width = 0;
    std::string line;
    std::vector<std::string> fields;
    // The row's place of each column read, found once from the header.
    constexpr std::size_t kAbsent = std::size_t(-1);
    std::size_t at_name = kAbsent, at_location = kAbsent, at_frequency = kAbsent, at_comment = kAbsent;
    std::array<std::size_t, std::size(kChirpSettingColumns)> at_setting{};
    bool only_rtone = false, only_ctone = false;
    auto place = [&](const char* name) {
      const auto c = column.find(name);
      return c == column.end() ? kAbsent : c->second;
    };
    while (width == 0 && in.next(line)) {
      if (rt::trim_view(line).empty() || line.starts_with('#')) continue;
      const int line_number = in.line_number();
      if (!read_row(in, line, fields)) bad_line(in, line_number, "a quoted field does not end");
      for (std::size_t c = 0; c < fields.size(); ++c) column[rt::alltrim(fields[c])] = c;
      if (!column.count("Frequency")) bad_line(in, line_number, "no Frequency column in the header");
      width = fields.size();
      at_name = place("Name"), at_location = place("Location"), at_frequency = place("Frequency");
      at_comment = place("Comment");
      for (std::size_t k = 0; k < at_setting.size(); ++k) at_setting[k] = place(kChirpSettingColumns[k].name);
      only_rtone = column.count("rToneFreq") && !column.count("cToneFreq");
      only_ctone = column.count("cToneFreq") && !column.count("rToneFreq");
    }
    if (width == 0) bad_line(in, in.line_number(), "no header line");
    import_rows(in, out, spread, [&]() -> RowReader {
      // What a core reads with, of its own.
      struct Reading {
        std::vector<std::string> fields;
        ChirpBaseColumns bases;
        std::string key;
        std::unordered_map<std::string, std::pair<std::string, ChannelSettings>> made;
      };
      auto reading = std::make_shared<Reading>();
      return [&, reading](ExchangeReader& rows, std::string& row_line, NewRecords& made) {
        if (rt::trim_view(row_line).empty() || row_line.starts_with('#')) return;
        std::vector<std::string>& row = reading->fields;
        // A row is named by the line it starts on.
        const int line_number = rows.line_number();
        auto bad = [&](const std::string& what) { bad_line(rows, line_number, what); };
        if (!read_row(rows, row_line, row)) bad("a quoted field does not end");
        bool fits = row.size() >= width;
        for (std::size_t c = width; c < row.size(); ++c) fits = fits && rt::trim_view(row[c]).empty();
        if (!fits) bad(std::to_string(row.size()) + " fields where the header has " + std::to_string(width));
        auto raw = [&](std::size_t at) { return at == kAbsent ? std::string_view() : rt::trim_view(row[at]); };
        auto text = [&](std::size_t at) { return on_one_line(cp437_of_utf8(raw(at), line_number, made.warnings())); };
        const std::string_view frequency = raw(at_frequency);
        if (frequency.empty()) return;
        const std::optional<std::int64_t> hz = hz_of_decimal_mhz(frequency);
        if (!hz) bad("Frequency is no number of MHz: " + std::string(frequency));
        if (*hz == 0) return;

        ExchangedRecord r;
        r.frequency = frequency_text(*hz);
        r.agency = text(at_name);
        if (const std::optional<std::size_t> n = position_number(raw(at_location))) r.position = std::to_string(*n);
        read_comment(text(at_comment), r);

        // Rows mostly repeat their columns: what they gave is kept by the columns' texts,
        // the band and the TONES the comment gave.
        std::string& key = reading->key;
        key.clear();
        for (const std::size_t at : at_setting) key.append(raw(at)).push_back('\x1f');
        key.append(band_mode(*hz)).push_back('\x1f');
        key.append(r.tones);
        auto made_before = reading->made.find(key);
        if (made_before == reading->made.end()) {
          ChirpBaseColumns& bases = reading->bases;
          ChannelSettings columns = bases.of("", *hz);
          for (std::size_t k = 0; k < at_setting.size(); ++k) {
            const ChirpColumn& col = kChirpSettingColumns[k];
            const std::string_view given = raw(at_setting[k]);
            const std::optional<std::string> read = chirp_value(col, given, *hz);
            if (!read) bad(std::string(col.name) + " \"" + std::string(given) + "\" is no value the CSV takes");
            // An empty value is the column's default, but for these.
            if (!read->empty() || col.member == &ChannelSettings::tone_mode || col.member == &ChannelSettings::duplex ||
                col.member == &ChannelSettings::skip)
              columns.*col.member = *read;
          }
          // One tone column alone stands for both, as the CSV's reader takes it.
          if (only_rtone) columns.ctone = columns.rtone;
          if (only_ctone) columns.rtone = columns.ctone;
          std::string tones = tones_of_chirp(columns);
          if (tones.empty() && parse_tones(r.tones).kind == ToneSetting::Kind::Other) tones = r.tones;
          if (reading->made.size() >= kMostMade) reading->made.clear();
          ChannelSettings kept = chirp_settings_kept(columns, bases.of(tones, *hz));
          made_before = reading->made.emplace(key, std::pair(std::move(tones), std::move(kept))).first;
        }
        r.tones = made_before->second.first;
        r.note.settings = made_before->second.second;
        made.add(r, line_number);
      };
    });
  });
}

}  // namespace kelv::data
