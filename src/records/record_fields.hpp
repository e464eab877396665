#pragma once
// The fields of the current record of the table in use, by name, and the system's
// begins-with rule that searches and the match display rest on.

#include <string>
#include <string_view>

#include "context/app.hpp"
#include "runtime/expr/text_compare.hpp"

namespace kelv::records {

// The stored bytes of field `name` of the current record; "" when the table has none.
inline std::string_view field_bytes(const rt::WorkArea& area, std::string_view name) {
  const int i = area.field_index(name);
  return i < 0 ? std::string_view() : area.raw(std::size_t(i));
}

// value = text, exact comparison off: value begins with text ("" begins every value).
inline bool begins_with(std::string_view value, std::string_view text) {
  return rt::expr::compare_texts(value, text) == 0;
}

// The current record is a match of the search: its `field` begins with `text` and its
// group with GROUP_OPEN.
inline bool is_match(ctx::App& app, const std::string& field, const std::string& text) {
  const rt::WorkArea& area = app.areas.current();
  return !area.eof() && begins_with(field_bytes(area, field), text) &&
         begins_with(field_bytes(area, "group"), app.g.group_open);
}

// Whether the data drive (DRIVENUM) has the free bytes a new record needs (500; the
// browse asks 1000).
inline bool room_to_add(ctx::App& app, double bytes = 500) {
  return app.files.disk_space(app.g.drivenum.value_or(0)) >= bytes;
}

// PRINT_YN: sets the current record's print mark when clear, clears it when set.
inline void toggle_print_mark(rt::WorkArea& area) {
  const int print = area.field_index("print");
  if (print >= 0) area.replace(std::size_t(print), area.logical(std::size_t(print)) ? "F" : "T");
}

// The low refusal tone.
inline void refuse(ctx::App& app) { app.sound.tone(200, 3); }

}  // namespace kelv::records
