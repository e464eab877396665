/*
 * Converts frequency records to and from a CSV file with named columns. Export writes a fixed set
 * of columns and packs the fields that have none into Comment. Import finds columns by their
 * header names, so their order is free, and unpacks Comment with the same label table. Both gather
 * everything in memory and write once at the end, so a malformed line raises before the new table
 * is written. Text is CP437 inside the program and UTF-8 in the file.
 */
#include "data/chirp_csv.hpp"

#include <array>
#include <map>

#include "data/csv_line.hpp"
#include "data/exchange_file.hpp"
#include "data/exchange_text.hpp"
#include "data/tone_setting.hpp"
#include "runtime/error/error.hpp"
#include "runtime/screen/cp437.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

// The fields array in chirp_export is filled by position against this list, so a change to the
// order or number here must be made there too.
constexpr std::array<const char*, 21> kColumns = {
    "Location", "Name",       "Frequency", "Duplex", "Offset", "Tone",    "rToneFreq",
    "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",      "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// The parts of Comment that carry our fields, in the order they are written.
struct CommentPart {
  const char* label;
  // The pointer to member lets writing and reading share one table, so a label cannot differ
  // between them.
  std::string ExchangedRecord::*member;
};
constexpr CommentPart kCommentParts[] = {
    {"Callsign", &ExchangedRecord::callsign}, {"City", &ExchangedRecord::city},
    {"County", &ExchangedRecord::county},     {"State", &ExchangedRecord::state},
    {"Group", &ExchangedRecord::group},       {"Tones", &ExchangedRecord::tones},
    {"Note", &ExchangedRecord::comment}};
constexpr std::string_view kPartSeparator = "; ";

// Empty fields are left out: callsign KA1 and city Salem alone give "Callsign KA1; City Salem".
// Tones go in only when the tone columns cannot carry them.
std::string comment_of(const ExchangedRecord& r, bool tones_in_comment) {
  std::string out;
  for (const CommentPart& p : kCommentParts) {
    if (p.member == &ExchangedRecord::tones && !tones_in_comment) continue;
    const std::string& value = r.*p.member;
    if (value.empty()) continue;
    if (!out.empty()) out += kPartSeparator;
    out += std::string(p.label) + " " + value;
  }
  return out;
}

// Our fields back from a Comment we wrote; a comment of another program becomes the note.
void read_comment(std::string_view comment, ExchangedRecord& r) {
  // Parts are collected here first, so one that turns out unknown halfway through leaves none of
  // the earlier ones behind in r.
  ExchangedRecord parts;
  for (std::string_view rest = comment; !rest.empty();) {
    const std::size_t end = rest.find(kPartSeparator);
    const std::string_view part = rest.substr(0, end);
    bool known = false;
    for (const CommentPart& p : kCommentParts) {
      const std::string label = std::string(p.label) + " ";
      // A label met a second time counts as unknown, so "City Salem; City Lynn" becomes the note
      // as a whole.
      if (part.starts_with(label) && (parts.*p.member).empty()) {
        parts.*p.member = rt::alltrim(part.substr(label.size()));
        known = true;
        break;
      }
    }
    if (!known) {
      r.comment = rt::alltrim(comment);
      return;
    }
    // With no further separator the rest becomes empty, which ends the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kPartSeparator.size());
  }
  // Only parts that were found overwrite r.
  for (const CommentPart& p : kCommentParts)
    if (!(parts.*p.member).empty()) r.*p.member = parts.*p.member;
}

// Accepts digits alone: "12" passes, while "", "-1" and "1.5" do not.
bool is_number(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

void chirp_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& csv, ExchangeWarnings& warnings) {
  std::string out;
  for (const char* column : kColumns) out += std::string(out.empty() ? "" : ",") + column;
  out += "\r\n";
  int row = 0;
  for (const ExportedRecord& exported : records_to_export(area, warnings)) {
    const ExchangedRecord& r = exported.fields;
    ++row;
    const ToneSetting tone = parse_tones(r.tones);
    const bool ctcss = tone.kind == ToneSetting::Kind::Ctcss, dcs = tone.kind == ToneSetting::Kind::Dcs;
    // A position that is not a number is replaced by the row count, so the third record gets 3.
    // The name is cut while still CP437, where one byte is one character. A CTCSS value of 100.0
    // gives TSQL, 100.0 in both tone columns and the filler 023 in both code columns; tones of
    // kind Other leave Tone empty and travel in Comment.
    const std::array<std::string, 21> fields = {
        is_number(r.position) ? r.position : std::to_string(row),
        r.agency.substr(0, kChirpNameLength),
        mhz_text(exported.mhz),
        "",
        "0.000000",
        ctcss ? "TSQL" : dcs ? "DTCS" : "",
        ctcss ? tone.value : "88.5",
        ctcss ? tone.value : "88.5",
        dcs ? tone.value : "023",
        "NN",
        dcs ? tone.value : "023",
        "Tone->Tone",
        "FM",
        "5.00",
        "",
        "",
        comment_of(r, tone.kind == ToneSetting::Kind::Other),
        "", "", "", ""};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += ',';
      out += quoted_field(rt::cp437::to_utf8(fields[i]), ',');
    }
    out += "\r\n";
  }
  write_exchange_file(fs, csv, out);
}

void chirp_import(rt::io::FileSystem& fs, const std::string& csv, const std::string& table,
                  ExchangeWarnings& warnings) {
  const std::vector<std::string> lines = read_exchange_lines(fs, csv);
  // Raises, so the code after a failed check can rely on what was checked. Line numbers count from
  // 1.
  auto fault = [&](std::size_t line, const std::string& what) {
    rt::raise({.kind = rt::ErrorKind::Misc, .description = "line " + std::to_string(line) + ": " + what,
               .operation = "IMPORT", .values = {csv}});
  };
  std::map<std::string, std::size_t> column;
  // Stays 0 until the header is read, which is how the loop tells the header from a record.
  std::size_t width = 0;
  std::vector<ExchangedRecord> records;
  std::vector<int> record_lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    // Skipped lines still count in i, so reported numbers match the file.
    if (rt::trim_view(text).empty() || text.starts_with('#')) continue;
    const std::optional<std::vector<std::string>> fields = split_separated(text, ',');
    if (!fields) fault(i + 1, "a quoted field does not end");
    if (width == 0) {
      // When a heading occurs twice, the later column wins.
      for (std::size_t c = 0; c < fields->size(); ++c) column[rt::alltrim((*fields)[c])] = c;
      if (!column.count("Frequency")) fault(i + 1, "no Frequency column in the header");
      width = fields->size();
      continue;
    }
    // Equal widths keep every index taken from the header within the row, which get relies on.
    if (fields->size() != width)
      fault(i + 1, std::to_string(fields->size()) + " fields where the header has " + std::to_string(width));
    const int line = int(i + 1);
    // A column missing from the header reads as empty text, so only Frequency is required.
    auto get = [&](const char* name) {
      const auto c = column.find(name);
      return c == column.end() ? std::string() : cp437_of_utf8(rt::trim_view((*fields)[c->second]), line, warnings);
    };
    const std::optional<std::string> frequency = frequency_of_mhz(get("Frequency"));
    // A row whose frequency does not convert yields no record, and the import goes on.
    if (!frequency) continue;
    ExchangedRecord r;
    r.frequency = *frequency;
    r.agency = get("Name");
    const std::string location = get("Location");
    // A location of more than three digits, such as 1000, leaves the position empty.
    if (is_number(location) && location.size() <= 3) r.position = location;
    // Runs before the tone columns are read, so a recognised Tone replaces tones from the comment,
    // and otherwise those stand.
    read_comment(get("Comment"), r);
    const std::string tone = get("Tone");
    if (tone == "TSQL") r.tones = tones_text({ToneSetting::Kind::Ctcss, get("cToneFreq")});
    else if (tone == "Tone") r.tones = tones_text({ToneSetting::Kind::Ctcss, get("rToneFreq")});
    else if (tone == "DTCS") r.tones = tones_text({ToneSetting::Kind::Dcs, get("DtcsCode")});
    records.push_back(std::move(r));
    // Kept in step with records, so entry n is the file line that record n came from.
    record_lines.push_back(line);
  }
  write_new_frequency_table(fs, table, records, record_lines, warnings);
}

}  // namespace kelv::data
