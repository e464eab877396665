#pragma once
// The six indexes of the frequency table in work area A, as the data files procedures
// use them: names derived from a table name, whether the files fit the open table,
// building one, opening all six, the controlling order and the begins-with seek.

#include <array>
#include <string>
#include <string_view>

#include "context/app.hpp"

namespace kelv::data {

// The six index names of the table `table` (DOS name with or without drive and path):
// the name up to its first "." followed by "A.IDX" ... "F.IDX".
std::array<std::string, 6> index_names_for(const std::string& table);

// Whether all six files named by S_INDEX1 ... S_INDEX6 exist (opening nothing).
bool index_files_exist(ctx::App& app);

// Whether all six files named by S_INDEX1 ... S_INDEX6 exist and fit the table open in
// the current work area; an index that is stale (built for other contents) or damaged does not.
// Builds nothing.
bool indexes_fit(ctx::App& app);

// Builds index n (1 to 6) of the table in the current work area into the file S_INDEXn,
// replacing it.
void build_index(ctx::App& app, int n);

// Opens the six indexes with the table in the current work area, order 1 controlling,
// and goes to the first record.
void open_indexes(ctx::App& app);

// Closes the indexes of the current work area; natural order controls.
void close_indexes(ctx::App& app);

// Makes index n of the current work area control (the cursor stays).
void set_order(ctx::App& app, int n);

// Stands on the first record in the controlling order whose key begins with `text` and
// that the filter passes; false (at end of file) when there is none.
bool seek(ctx::App& app, std::string_view text);

}  // namespace kelv::data
