#pragma once
// The operations on a frequency table that need no screen, shared by the procedures and
// kelvtool: the fields they work on, the placeholder record that keeps a table from
// being empty, the record version and the pack. Each finds the fields it needs before
// it changes anything, so a table that is not a frequency table is refused as it was
// found. No program context here: kelvtool includes this header.

#include <cstddef>
#include <string_view>
#include <vector>

#include "runtime/table/work_area.hpp"

namespace kelv::data {

// The index of field `name` of the table open in `area`; a Database error naming the
// table ("not a frequency table: no field NAME") when it has none.
std::size_t frequency_field(const rt::WorkArea& area, std::string_view name);

// The fields of a sequential file's line, in their order, as field indexes.
std::vector<std::size_t> sequential_fields(const rt::WorkArea& area);

// When the table holds no record, appends the blank placeholder record with VERSION
// "3.50" and stands on it; a table with records is left alone.
void add_placeholder_if_empty(rt::WorkArea& area);

// VERSION "3.50" in every record, whatever the order and filter; the cursor stays.
void stamp_version(rt::WorkArea& area);

// The pack of a frequency table: with more than one record (deleted ones included),
// stores every FREQUENCY without its surrounding blanks (left-aligned) and removes the
// records marked deleted; a lone record stays as it is, deleted or not. Then the
// placeholder when no record is left. The index files are the caller's to rebuild.
void pack_frequency_table(rt::WorkArea& area);

}  // namespace kelv::data
