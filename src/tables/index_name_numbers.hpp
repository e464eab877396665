#pragma once
// The numbers UniqueNames gives the names of a table's records, counted over the keys of
// an index that begin with the name (the agency index), on several cores: the keys are
// walked in ranges cut where the name changes, each range by a thread with its own
// handle on the index, and the ranges joined in key order (UniqueNames::goes_on_as). A
// range whose names the ranges before it would number otherwise is numbered again after
// them, so the numbers are those of one walk from the first key to the last.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/index/index_file.hpp"
#include "runtime/io/file_system.hpp"

namespace kelv::data {

// A record the numbering leaves out.
inline constexpr std::int32_t kNotNumbered = -1;

// The name in a key or a field of `width` bytes: trailing blanks are padding, leading
// ones the user's.
std::string_view name_in(std::string_view key_or_field, std::size_t width);

// Names to cut the keys at into about `ranges` ranges of like size, from the names
// (`width` bytes as the keys begin with them) of records spread evenly over the table.
std::vector<std::string> cut_names(std::vector<std::string> samples, std::size_t ranges);

// numbers[rec] for every entry of `index` (at `path`) whose record is not kNotNumbered:
// the number of its name, the first `width` bytes of the key, in key order. The ranges
// between `cuts` are walked on up to `threads` threads. Raises a Database error when the
// index is damaged.
void number_names(rt::io::FileSystem& fs, rt::index::IndexFile& index, const std::string& path, std::size_t width,
                  const std::vector<std::string>& cuts, std::size_t threads, std::vector<std::int32_t>& numbers);

}  // namespace kelv::data
