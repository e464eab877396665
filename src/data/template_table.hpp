#pragma once
// A new, empty table made the way the program makes its tables: a transient structure
// table TEMPLATE.MDF in the current directory, filled with the layout and turned into
// the table. TEMPLATE.MDF is never left behind, also when the creation fails.

#include <string>
#include <vector>

#include "context/app.hpp"
#include "runtime/table/field.hpp"

namespace kelv::data {

// Creates the empty table `dos_name` (replacing any file of that name) with `fields`, in
// the current work area, which is closed first and left closed. False when the error
// handlers abandoned the creation.
bool create_through_template(ctx::App& app, const std::vector<rt::FieldSpec>& fields, const std::string& dos_name);

}  // namespace kelv::data
