/*
 * Finds frequency table fields by name and changes whole tables through an open work area. The
 * lookup raises when a field is absent, so each operation resolves its field before it writes. A
 * table without records gets one blank placeholder carrying the current version, both on request
 * and at the end of a pack.
 */
#include "tables/frequency_table.hpp"

#include <string>

#include "tables/frequency_layout.hpp"
#include "runtime/error/error.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

std::size_t frequency_field(const rt::WorkArea& area, std::string_view name) {
  const int i = area.field_index(name);
  // Tested before the cast, since a negative index would turn into a huge unsigned one.
  if (i < 0)
    rt::raise({.kind = rt::ErrorKind::Database,
               .description = "not a frequency table: no field " + std::string(name),
               .operation = "USE",
               .values = {area.table().path()}});
  return static_cast<std::size_t>(i);
}

std::vector<std::size_t> sequential_fields(const rt::WorkArea& area) {
  std::vector<std::size_t> out;
  out.reserve(std::size(kSequentialFields));
  for (std::string_view name : kSequentialFields) out.push_back(frequency_field(area, name));
  return out;
}

namespace {

void append_placeholder(rt::WorkArea& area, std::size_t version) {
  area.append_blank();
  area.replace(version, kCurrentVersion);
}

// In every record, whatever the order and filter; the cursor stays.
void left_align_frequencies(rt::WorkArea& area) {
  area.replace_all(frequency_field(area, "FREQUENCY"), [](std::string_view f) { return rt::alltrim(f); });
}

}  // namespace

void add_placeholder_if_empty(rt::WorkArea& area) {
  if (area.reccount() == 0) append_placeholder(area, frequency_field(area, "VERSION"));
}

void stamp_version(rt::WorkArea& area) {
  area.replace_all(frequency_field(area, "VERSION"), [](std::string_view) { return std::string(kCurrentVersion); });
}

void pack_frequency_table(rt::WorkArea& area) {
  if (area.reccount() <= 1) {
    add_placeholder_if_empty(area);
    return;
  }
  // Looked up first: a table without VERSION is refused before the pack, not after it.
  const std::size_t version = frequency_field(area, "VERSION");
  // FREQUENCY is looked up inside this call, still ahead of the first change to the table.
  left_align_frequencies(area);
  area.pack();
  // When all of, say, three records were marked deleted, the pack leaves none. The index found
  // earlier still holds, as packing removes records and not fields.
  if (area.reccount() == 0) append_placeholder(area, version);
}

}  // namespace kelv::data
