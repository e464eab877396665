#pragma once
// The change stamp of a table, derived from what the table file holds: a sum over its
// records of a hash of (record number, record bytes), joined with the record count and a
// hash of the field layout. Nothing is stored in the .DBF, so it stays a plain dBASE III
// table, and any writer's change to a record, its deletion mark, the count or the fields
// changes the stamp (short of a hash collision), whatever the date bytes say. Because it
// is a sum, a change of one record updates it without reading the others; and because the
// sum can be had back from the stamp, a table whose file has not changed since an index
// noted its stamp (file_state.hpp) takes the stamp from there without reading a record.

#include <cstdint>
#include <string_view>

#include "runtime/table/record_order.hpp"

namespace kelv::rt {

// The term record `rec` with these bytes adds to the sum.
std::uint64_t record_term(RecNo rec, std::string_view bytes);
// A hash of any bytes (the field descriptors of a header).
std::uint64_t bytes_hash(std::string_view bytes);
// The stamp from the sum of the record terms, the record count and the layout hash.
std::uint64_t content_stamp(std::uint64_t record_sum, RecNo record_count, std::uint64_t layout_hash);
// The sum of the record terms behind a stamp.
std::uint64_t record_sum_of(std::uint64_t stamp, RecNo record_count, std::uint64_t layout_hash);

}  // namespace kelv::rt
