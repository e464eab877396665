/*
 * Turns a work area into a bookmark text file, and such a file into a new table. Export gathers
 * bookmarks and their distinct tags in one pass, sorts both, and builds the whole text in memory
 * before writing it. Import finds where the bookmarks start, parses each line into an
 * ExchangedRecord, and hands them over together at the end, so a malformed line raises before any
 * table is made.
 */
#include "data/gqrx_bookmarks.hpp"

#include <algorithm>
#include <cmath>

#include "data/csv_line.hpp"
#include "data/exchange_file.hpp"
#include "data/exchange_text.hpp"
#include "runtime/error/error.hpp"
#include "runtime/screen/cp437.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

constexpr const char* kUntagged = "Untagged";
// Tag colours in turn, light enough for the program's dark list.
constexpr const char* kColours[] = {"#c0c0c0", "#ff8080", "#80ff80", "#8080ff", "#ffff80",
                                    "#ff80ff", "#80ffff", "#ffc080", "#c080ff", "#80c0ff"};

// Text longer than width is kept whole, not cut: the columns lose their alignment, but the ";"
// still parts the fields.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string right_aligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A name or group as a field: UTF-8, with the field separator replaced.
std::string field_text(const std::string& text, rt::RecNo rec, ExchangeWarnings& warnings) {
  std::string out = rt::cp437::to_utf8(text);
  if (out.find(';') != std::string::npos) {
    // Replacing single bytes after the UTF-8 conversion cannot split a character: the bytes of a
    // multi-byte character are all above 127, so none equals ";".
    std::replace(out.begin(), out.end(), ';', ',');
    warnings.push_back("record " + std::to_string(rec) + ": \";\" written as \",\" in " + text);
  }
  return out;
}

struct Bookmark {
  long long hz;
  rt::RecNo rec;
  std::string name, tag;
};

}  // namespace

void gqrx_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings) {
  std::vector<Bookmark> marks;
  std::vector<std::string> tags;  // in the order first met
  for (const ExportedRecord& exported : records_to_export(area, warnings)) {
    const ExchangedRecord& r = exported.fields;
    const rt::RecNo rec = exported.rec;
    const std::string tag = r.group.empty() ? kUntagged : field_text(r.group, rec, warnings);
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    // Rounded, not truncated: 154.785 times 1e6 may land a hair below 154785000, and truncation
    // would then lose one Hz.
    marks.push_back({std::llround(exported.mhz * 1e6), rec, field_text(r.agency, rec, warnings), tag});
  }
  std::stable_sort(marks.begin(), marks.end(), [](const Bookmark& a, const Bookmark& b) { return a.hz < b.hz; });
  std::sort(tags.begin(), tags.end());

  std::string out = padded("# Tag name", 20) + ";  color\n";
  // Colours go by place in the sorted list; the eleventh tag starts again with the first of the
  // ten.
  for (std::size_t i = 0; i < tags.size(); ++i)
    out += padded(tags[i], 20) + "; " + kColours[i % std::size(kColours)] + "\n";
  out += "\n# Frequency ;  Name                     ; Modulation          ;  Bandwidth; Tags\n";
  for (const Bookmark& m : marks)
    out += right_aligned(std::to_string(m.hz), 12) + "; " + padded(m.name, 25) + "; " + padded("Narrow FM", 20) +
           "; " + right_aligned("10000", 10) + "; " + m.tag + "\n";
  write_exchange_file(fs, file, out);
}

void gqrx_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table,
                 ExchangeWarnings& warnings) {
  const std::vector<std::string> lines = read_exchange_lines(fs, file);
  std::vector<ExchangedRecord> records;
  std::vector<int> record_lines;
  // The bookmarks follow their heading line; without one, the first blank line.
  std::size_t i = 0;
  while (i < lines.size() && !rt::trim_view(lines[i]).starts_with("# Frequency")) ++i;
  // With neither a heading nor a blank line, i ends at lines.size() and no record is read.
  if (i == lines.size()) {
    i = 0;
    while (i < lines.size() && !rt::trim_view(lines[i]).empty()) ++i;
  }
  for (; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    if (rt::trim_view(text).empty() || rt::trim_view(text).starts_with('#')) continue;
    const int line = int(i + 1);
    const std::optional<std::vector<std::string>> fields = split_separated(text, ';');
    if (!fields || fields->size() != 5)
      rt::raise({.kind = rt::ErrorKind::Misc,
                 .description = "line " + std::to_string(line) + ": " +
                                std::to_string(fields ? fields->size() : 0) + " fields where a bookmark has 5",
                 .operation = "IMPORT", .values = {file}});
    const std::string hz = rt::alltrim((*fields)[0]);
    // The number is in Hz here, whatever the helper's name says; dividing by 1e6 below turns
    // 154785000 into 154.785. A line whose number cannot be read is passed over.
    const std::optional<double> value = mhz_of_frequency(hz);
    if (!value) continue;
    ExchangedRecord r;
    r.frequency = frequency_text(*value / 1e6);
    r.agency = cp437_of_utf8(rt::trim_view((*fields)[1]), line, warnings);
    std::string tag = rt::alltrim((*fields)[4]);
    // Without a comma, find gives npos and the whole tag stays; "Fire,Police" gives "Fire".
    tag = rt::alltrim(std::string_view(tag).substr(0, tag.find(',')));
    if (tag != kUntagged) r.group = cp437_of_utf8(tag, line, warnings);
    records.push_back(std::move(r));
    // Kept in step with records: entry k is the 1-based file line that record k came from.
    record_lines.push_back(line);
  }
  write_new_frequency_table(fs, table, records, record_lines, warnings);
}

}  // namespace kelv::data
