/*
 * Translates between frequency table records and the lines of a bookmark file. An export passes
 * over the table twice: first it gathers the tag names for the tag section, then it formats the
 * records at once on several cores and writes their texts in record order. An import passes over
 * the tag section, then turns each line into a record added to a batch for the new table. Both use
 * the same mode and bandwidth functions, so an import stores a setting only where an export would
 * not derive the same value.
 */
#include "tables/gqrx_bookmarks.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "tables/exchange_file.hpp"
#include "tables/exchange_rows.hpp"
#include "tables/exchange_frequency.hpp"
#include "tables/exchange_text.hpp"
#include "tables/radio_modes.hpp"
#include "tables/receiver_mode.hpp"
#include "runtime/error/error.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

constexpr const char* kUntagged = "Untagged";
// Tag colours in turn, light enough for the receiver's dark list.
constexpr const char* kColours[] = {"#c0c0c0", "#ff8080", "#80ff80", "#8080ff", "#ffff80",
                                    "#ff80ff", "#80ffff", "#ffc080", "#c080ff", "#80c0ff"};

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

void append_padded(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

void append_right_aligned(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// A text as a field: UTF-8, with the characters that would split it replaced.
std::string field_text(const std::string& text, std::string_view splitting, char instead, rt::RecNo rec,
                       ExchangeWarnings* warnings) {
  // The splitting characters are ASCII, so they never match a byte inside a longer UTF-8
  // character. With ",;" and '/', "A,B;C" becomes "A/B/C".
  std::string out = utf8_of_cp437(text);
  // A loop of its own: find_first_of calls memchr for every byte.
  const bool splits = std::any_of(out.begin(), out.end(), [&](char c) {
    for (const char s : splitting)
      if (c == s) return true;
    return false;
  });
  if (!splits) return out;
  bool replaced = false;
  for (char& c : out)
    for (const char s : splitting)
      if (c == s) c = instead, replaced = true;
  // One warning for each text, however many characters were replaced; with null `warnings` the
  // replacement is silent.
  if (replaced && warnings)
    warnings->add("record " + std::to_string(rec) + ": \"" + std::string(splitting) + "\" written as \"" + instead +
                  "\" in " + utf8_of_cp437(text));
  return out;
}

// The group comes first, then the further tags. The result is never empty.
std::vector<std::string> tags_of(rt::RecNo rec, const std::string& group, const std::vector<std::string>& more,
                                 ExchangeWarnings* warnings) {
  std::vector<std::string> tags;
  if (!group.empty()) tags.push_back(field_text(group, ",;", '/', rec, warnings));
  for (const std::string& tag : more) tags.push_back(field_text(tag, ",;", '/', rec, warnings));
  if (tags.empty()) tags.push_back(kUntagged);
  return tags;
}

// Takes the number from the reader, so call it before the reader moves past the faulty line.
[[noreturn]] void bad_line(const ExchangeReader& in, const std::string& what) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = "line " + std::to_string(in.line_number()) + ": " + what,
             .operation = "IMPORT", .values = {in.path()}});
}

// Keeps empty fields: "a;;b" gives "a", "" and "b", and an empty line gives one empty field. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t at = line.find(separator);
    out.push_back(rt::trim_view(line.substr(0, at)));
    if (at == std::string_view::npos) return out;
    line.remove_prefix(at + 1);
  }
}

}  // namespace

void gqrx_export(rt::WorkArea& area, rt::io::FileSystem& fs, const std::string& file, ExchangeWarnings& warnings) {
  ExportSource source(area, fs, warnings, {"AGENCY_NAM", "GROUP"});
  // The tags first: the receiver wants each one named in the tag section.
  struct PartTags {
    std::set<std::string> used;
    std::string last_group;  // records of one group often come together
  };
  // One entry for each part, so parts running at once share nothing and need no lock.
  std::vector<PartTags> parts(source.places());
  source.for_each_tags([&](std::size_t part, const std::string& group, const std::vector<std::string>& tags) {
    PartTags& p = parts[part];
    // A repeated group without further tags adds no name. The empty group is excluded because
    // `last_group` starts empty: a first record without a group would be skipped, and "Untagged"
    // could be missing from the tag section.
    if (group == p.last_group && !group.empty() && tags.empty()) return;
    p.last_group = group;
    // No warnings here, as the second pass formats the same texts and would tell them again.
    for (std::string& tag : tags_of(0, group, tags, nullptr)) p.used.insert(std::move(tag));
  });
  std::set<std::string> used;
  // The merged set is sorted and without duplicates, so the tag section does not depend on how
  // records were shared out.
  for (PartTags& p : parts) used.merge(p.used);
  write_exchange_file(fs, file, [&](ExchangeWriter& out) {
    out.add(padded("# Tag name", 20) + ";  color\n");
    std::size_t colour = 0;
    // The colours repeat after ten: the eleventh tag has index 10, and 10 % 10 gives the first
    // colour again.
    for (const std::string& tag : used) out.add(padded(tag, 20) + "; " + kColours[colour++ % std::size(kColours)] + "\n");
    out.add("\n# Frequency ;  Name                     ; Modulation          ;  Bandwidth; Tags\n");
    auto format = [&](const ExportSource::Place& place, const ExportedRecord& e) {
      const ChannelSettings& s = e.fields.note.settings;
      // Settled before the bandwidth, whose default depends on the modulation.
      const std::string modulation =
          s.modulation.empty() ? gqrx_modulation(mode_of(s, e.hz)) : utf8_of_cp437(s.modulation);
      const double bandwidth = bandwidth_of(s, double(gqrx_bandwidth(modulation)));
      std::string& line = place.text;
      append_right_aligned(line, std::to_string(e.hz), 12);
      line += "; ";
      // Only ";" is replaced here; a "," in a name does not split the line.
      append_padded(line, field_text(e.fields.agency, ";", ',', e.rec, &place.warnings), 25);
      line += "; ";
      append_padded(line, modulation, 20);
      line += "; ";
      append_right_aligned(line, std::to_string(std::llround(bandwidth)), 10);
      line += "; ";
      if (e.fields.group.empty() && s.tags.empty()) {
        line += kUntagged;
      } else {
        // As tags_of gives them, without a list made for each record.
        bool first = true;
        auto add_tag = [&](const std::string& tag) {
          if (!first) line += ',';
          // The same replacement as in the first pass, so each tag written here matches its name
          // in the tag section.
          line += field_text(tag, ",;", '/', e.rec, &place.warnings);
          first = false;
        };
        if (!e.fields.group.empty()) add_tag(e.fields.group);
        for (const std::string& tag : s.tags) add_tag(tag);
      }
      line += '\n';
    };
    source.write_at_once(format, [&](std::string_view text) { out.add(text); });
  });
}

void gqrx_import(rt::io::FileSystem& fs, const std::string& file, const std::string& table, bool replace,
                 ExchangeWarnings& warnings, rt::ReadSpread spread) {
  ExchangeReader in(fs, file);
  NewFrequencyTable::build(fs, table, replace, warnings, [&](NewFrequencyTable& out) {
    std::string line;
    // The tag section ends at the first blank line.
    while (in.next(line) && !rt::trim_view(line).empty()) {
    }
    // Neither lambda captures anything. Whatever a row needs comes through its arguments, so lines
    // can be read on several threads.
    import_rows(in, out, spread, []() -> RowReader {
      return [](ExchangeReader& rows, std::string& row_line, NewRecords& made) {
        const std::string_view text = rt::trim_view(row_line);
        // The column heading after the tag section starts with "#" and is skipped here.
        if (text.empty() || text.starts_with('#')) return;
        const std::vector<std::string_view> fields = split(text, ';');
        // Five fields mean exactly four ";". A further one inside a name gives six and raises.
        if (fields.size() != 5) bad_line(rows, std::to_string(fields.size()) + " fields where a bookmark has 5");
        const std::optional<std::int64_t> hz = hz_of_hz_text(fields[0]);
        if (!hz) bad_line(rows, "frequency is no number of Hz: " + std::string(fields[0]));
        const std::optional<std::int64_t> bandwidth = fields[3].empty() ? std::optional<std::int64_t>(0)
                                                                          : hz_of_hz_text(fields[3]);
        // An empty bandwidth already counts as 0, and a literal "0" passes even when the
        // conversion yields nothing; `value_or` below then makes it 0.
        if (!bandwidth && fields[3] != "0") bad_line(rows, "bandwidth is no number of Hz: " + std::string(fields[3]));
        const int line_number = rows.line_number();
        ExchangeWarnings& warnings = made.warnings();
        ExchangedRecord r;
        r.frequency = frequency_text(*hz);
        r.agency = cp437_of_utf8(fields[1], line_number, warnings);
        const std::string modulation(fields[2]);
        ChannelSettings& s = r.note.settings;
        const std::string mode = mode_of_gqrx(modulation);
        if (!mode.empty() && mode != band_mode(*hz)) s.mode = mode;
        // Must follow the mode: `mode_of` reads the settings just filled in. The modulation is
        // kept only when that mode does not lead back to the same name.
        if (gqrx_modulation(mode_of(s, *hz)) != modulation) s.modulation = cp437_of_utf8(modulation, line_number, warnings);
        const std::int64_t width = bandwidth.value_or(0);
        // A width equal to the modulation's usual one stays out of the settings, since an export
        // supplies it again.
        if (width != gqrx_bandwidth(modulation)) s.bandwidth = std::to_string(width);
        std::vector<std::string> tags;
        for (const std::string_view tag : split(fields[4], ','))
          tags.push_back(tag.empty() ? kUntagged : cp437_of_utf8(tag, line_number, warnings));
        // An empty tag field arrives as "Untagged" alone and leaves the group empty. Beside other
        // tags it is kept: "A," gives group "A" and the further tag "Untagged".
        if (!(tags.size() == 1 && tags[0] == kUntagged)) {
          r.group = tags[0];
          // `split` returns at least one entry, so there is always a first tag to step over.
          s.tags.assign(tags.begin() + 1, tags.end());
        }
        made.add(r, line_number);
      };
    });
  });
}

}  // namespace kelv::data
