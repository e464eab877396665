#pragma once
// PRNREPORT as the print menu calls it: told whether only the marked records are listed
// (TAGGED), and telling whether the list ran to its end, so that the marks are cleared
// only after a list that printed them all.

#include <string>

#include "context/app.hpp"

namespace kelv::print {

// True only when the list was written to its end: false after Q, Disk Full, the printer
// prompt given up with Esc, Esc during the list or a printer that stopped being ready.
bool print_report(ctx::App& app, const std::string& title, bool tagged);

}  // namespace kelv::print
