#pragma once
// The leftovers of writers that were killed in a folder of tables: temporaries (see
// runtime/io/temporary_file.hpp) that nobody holds, and whose table nobody holds either:
// a program that has a table open may have written a temporary of it that it renames
// later (a merge's new indexes), and that one is not a leftover.

#include <string>

#include "runtime/io/file_system.hpp"

namespace kelv::data {

// The name of the table (upper case, no folder) that the temporary `name` was written
// for: "RADIO.MDF.$$$", "RADIOA.IDX.$$$", "RADIO.$$$" and an import's comment file
// "RA071837.CMT.RADIO.MDF.$$$" are RADIO.MDF's; "" for a temporary of no table (the
// comment screen's).
std::string table_of_temporary(const std::string& name);

// Removes the leftovers in the host folder `dir`; with `table` (a name without folder,
// any case), only that table's. A temporary stays while its table, or the table's own
// temporary (an import under way), is held.
void remove_leftovers(rt::io::FileSystem& fs, const std::string& dir, const std::string& table = "");

}  // namespace kelv::data
