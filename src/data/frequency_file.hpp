#pragma once
// The frequency table as the procedures reach it through the program context: the open
// of DBFFILE in work area A and the host paths of the data files' DOS names. What needs
// no context is in data/frequency_table.hpp.

#include <source_location>
#include <string>

#include "context/app.hpp"

namespace kelv::data {

// Selects work area A and opens the table DBFFILE there (replacing what was open),
// without indexes. Raises the table service's error when it is not a table. False when
// the handlers abandoned the open, another program holding the table: then nothing is
// open in work area A.
bool open_frequency_table(ctx::App& app);

// True when `dos_name` names the file of the table open in work area A, however it is
// spelt: a path that writes over that name would leave the work area on a file that is
// no longer the named one.
bool names_open_table(ctx::App& app, const std::string& dos_name);

// The host path of a DOS name, with the table service's open error when it cannot be,
// reported at the caller's line.
std::string host(ctx::App& app, const std::string& dos_name,
                 std::source_location where = std::source_location::current());

}  // namespace kelv::data
