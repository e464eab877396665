#pragma once
// The structure-table form of a table's layout: a table with one row per field and the
// columns FIELD_NAME (C 10), FIELD_TYPE (C 1), FIELD_LEN (N 3), FIELD_DEC (N 3).
// A new table is made by filling such a table and creating the table from it.

#include <string>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/table/field.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

// The four columns of a structure table.
const std::vector<FieldSpec>& structure_table_fields();

// Writes the layout of `table` as a new structure table at path, replacing any file there
// only once the new one is complete.
void copy_structure_extended(const TableFile& table, io::FileSystem& fs, const std::string& path);

// The layout a structure table describes: its rows not marked deleted, in file order.
// Names are trimmed and upper-cased. Raises a Database error when the file is not a
// structure table or a row describes a field that cannot be made.
std::vector<FieldSpec> read_structure_table(io::FileSystem& fs, const std::string& structure_path);

// Creates the empty table new_path with the layout of the structure table (replacing
// any file of that name); the new table is left closed.
void create_from_structure(io::FileSystem& fs, const std::string& structure_path,
                           const std::string& new_path);

}  // namespace kelv::rt
