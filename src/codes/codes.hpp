#pragma once
// The code table and its menu.

#include "context/app.hpp"

namespace kelv::codes {


// The Code menu (only with C_FOUND): the code table KELV35.001 with its index KELV35.002
// in work area A in place of the frequency table while it runs; afterwards the frequency
// table again with its six indexes and group filter, on its first record. A missing code
// index is an open error; a stale or damaged one is rebuilt.
void CODES(ctx::App& app);

// The entry window of a code: adds one when ADDING, else edits the current one. F10
// stores (CTRLW), Esc abandons.
void CODESCRN(ctx::App& app);

}  // namespace kelv::codes
