#pragma once
// One line of a separated text file as the exchange formats write it: fields separated by
// `separator`, a field in double quotes may hold the separator and doubled quotes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelv::data {

// The fields of `line`, quotes removed, into `fields` (its strings reused); false when a
// quoted field does not end.
bool split_separated(std::string_view line, char separator, std::vector<std::string>& fields);
// The same as a new list; nothing when a quoted field does not end.
std::optional<std::vector<std::string>> split_separated(std::string_view line, char separator);

// Whether a field must be quoted: it holds the separator, a quote or a line end.
bool needs_quotes(std::string_view text, char separator);
// A field as written, appended to `out`: in double quotes (inner quotes doubled) when it
// needs them; as it stands otherwise.
void append_field(std::string& out, std::string_view text, char separator);

}  // namespace kelv::data
