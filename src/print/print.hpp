#pragma once
// Printing: the print menu, one list to the printer or to KELVLIST.TXT, its page heading,
// the count of a query's records before they are listed.

#include <string>

#include "context/app.hpp"

namespace kelv::print {

// The print menu, run until its last row or Esc; order 1 afterwards.
void PRINTMENU(ctx::App& app);
// One list under `title` of every group, from the first record in the order in force;
// leaves the table on its first record with the group filter as it was.
void PRNREPORT(ctx::App& app, const std::string& title);
// The heading of page `page` of the list `title` on the printer; the column titles only
// for a condensed list (LONGFORM "C").
void FORMHEAD(ctx::App& app, const std::string& title, int page);
// Counts the records that satisfy FILT into KOUNT; leaves the table on its first record.
void MARK_PRN(ctx::App& app);
// What the print query does with its finished filter: counts the matches (MARK_PRN) and
// lists them, or gives the low tone and "No Matches Found". Returns false: one query only.
bool list_query_matches(ctx::App& app);

}  // namespace kelv::print
