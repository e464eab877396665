#pragma once
// The code table and its menu.

#include "context/app.hpp"

namespace kelv::codes {

// Notes whether the code table exists and opens the help table; ends the title.
void CODEHELP(ctx::App& app);

}  // namespace kelv::codes
