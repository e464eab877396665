#pragma once
// Opening the frequency table and the rule that it is never left without records.

#include "context/app.hpp"

namespace kelv::data {

// Selects work area A and opens the table DBFFILE there (replacing what was open),
// without indexes. Raises the table service's error when it is not a table.
void open_frequency_table(ctx::App& app);

// When the table in work area A holds no record, appends the blank placeholder record
// with VERSION "3.50". A table with records is left alone.
void add_placeholder_if_empty(ctx::App& app);

// The host path of a DOS name, with the table service's open error when it cannot be.
std::string host(ctx::App& app, const std::string& dos_name);

}  // namespace kelv::data
