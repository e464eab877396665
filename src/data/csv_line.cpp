/*
 * Splits a separated line into fields and quotes single fields for writing, with the same rule for
 * doubled quotes in both directions.
 */
#include "data/csv_line.hpp"

namespace kelv::data {

std::optional<std::vector<std::string>> split_separated(std::string_view line, char separator) {
  // One field stands from the start, so an empty line gives one empty field and a trailing
  // separator an empty last one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        // A doubled quote stands for one: "b ""c""" gives b "c", the extra ++i passing over the
        // second of the pair.
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

std::string quoted_field(std::string_view text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

}  // namespace kelv::data
