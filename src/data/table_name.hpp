#pragma once
// The names a new frequency table may be given.

#include <string>

#include "context/app.hpp"

namespace kelv::data {

// Why DOS could not give a new table and its six indexes the name `name` (typed without
// extension), or "" when it could: legal file name characters only (no dot, blank, path
// or wildcard), no device, and not a transient file of the program, which would be
// erased under it.
std::string refused_table_name(const std::string& name);

// A table is made through the working file TEMPLATE.MDF, and a sequential file
// reorganised through TEMP.MDF too, both in the current directory, replaced and erased
// as they go: why that cannot run now, when one of them is the table open in work area A
// (as a table of that name may be), or "".
std::string working_file_in_use(ctx::App& app, bool through_temp_table = false);

}  // namespace kelv::data
