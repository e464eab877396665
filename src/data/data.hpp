#pragma once
// The data files: the frequency table and its file set and indexes, groups, the choice of
// a data file and the creation of a new one, the File menu, the pack and the conversions.

#include <optional>
#include <string>
#include <vector>

#include "context/app.hpp"
#include "runtime/value/arg.hpp"

namespace kelv::data {

// The start-up check: finds, creates or chooses the frequency table, rebuilds missing,
// stale or damaged indexes, opens it in work area A with its six indexes (order 1), sets
// S_FOUND and ends with CODEHELP. A table that cannot be opened raises the table
// service's error (the open-error handler ends the program); one that another program
// holds is said to be in use, and the user chooses another (PICKFILE).
void FILECHK(ctx::App& app);
// Notes whether the code table exists and opens the help table; ends the title.
void CODEHELP(ctx::App& app);
// Creates an empty frequency table at the DOS name `infile`, replacing any such file,
// through the transient structure table TEMPLATE.MDF in the current directory, which is
// never left behind. The current work area is closed first and left closed.
void MAKETEMP(ctx::App& app, const std::string& infile);
// Says that the table `dos_name` (a DOS name, with or without drive and path) is in use by
// another program: a refusal tone and a box at row 9 for three seconds. What the user
// meets where an open was abandoned because another program holds the table.
void in_use_notice(ctx::App& app, const std::string& dos_name);
// Opens DBFFILE in work area A again, after another table stood there, with its six
// indexes (order 1) and, when FILTERED, the group filter; goes to the first record. When
// another program took the table meanwhile, says so and lets the user choose another
// (PICKFILE).
void reopen_frequency_table(ctx::App& app);
// Rebuilds the six indexes S_INDEX1 ... S_INDEX6 of the table in the current work area,
// one after the other, and opens them (order 1, first record). After each one, unless
// STARTERROR, the free space stands at row 23, column 3. MAINCOLOR stays set.
void KELV_NDX(ctx::App& app);
// The File menu's "Open A Group" dialogue: asks for a group, seeks it in order 5 and opens
// it (with the group filter when the answer to the tracking question is "Y").
void GRP_OPEN(ctx::App& app);
// True when every name is a text naming an existing file; false at the first that is
// not a text or names none; true with no names.
bool FILES(ctx::App& app, const std::vector<rt::Arg>& names);

// The order (1 to 6) whose index a search or query on `field` uses: agency_nam 1,
// frequency 2, callsign 3, city 4, group 5, position 6 (any case); any other field 1.
int order_for_field(const std::string& field);
// What the query builder's two passes noted for SETORDER1.
struct OrderNotes {
  std::string pass0;
  std::string pass1;
};
// Pass 0 notes `field`; pass 1 notes it again and makes the order of the field control
// when both notes are the same text, else order 1; later passes do nothing.
void SETORDER1(ctx::App& app, int pass, const std::string& field, OrderNotes& notes);
// Makes the order of the search field `srch_type` control.
void SETORDER2(ctx::App& app, const std::string& srch_type);

// Offers the tables of the data directory and opens the chosen one with its indexes
// (rebuilt when they do not fit). At start-up (S_FOUND false) choosing nothing ends the
// program (ProgramEnd). A table another program holds is said to be in use and the list
// offered again; left without a choice, the list gives back the table open before.
void PICKFILE(ctx::App& app);
// The files matching `skeleton` in a pick list; the chosen name (name and extension) or
// "" (Esc, an empty pattern, no match). Draws nothing when there is nothing to offer.
std::string POPDIR(ctx::App& app, const std::string& skeleton, const std::string& shad_col,
                   const std::string& draw_col);
// Creates a new frequency table and opens it with its indexes. Without a name it asks for
// one; refuses under 14000 bytes free ("Disk Full"), names beginning KELV35 and empty
// names (an empty name with no table open ends the program), and with a low tone and a
// message saying why names DOS cannot hold (a dot, blank, path or wildcard, a device,
// TEMP or TEMPLATE).
void MAKEFILE(ctx::App& app, const std::string* name = nullptr);

// The File menu, the fourth entry of the main menu bar; returns on its last row or Esc.
void UTILMENU(ctx::App& app);

// Where the data files are: DRIVE, PATH and DRIVENUM together.
struct DataPlace {
  std::string drive;
  std::string path;
  std::optional<int> drivenum;
};
// Asks for a new data drive and directory and takes them only when the directory
// exists; Esc, a missing drive letter or folder keep the old three.
void PICKDIR(ctx::App& app);
// Puts DRIVE, PATH and DRIVENUM back as PICKDIR found them.
void DRIVE_RST(ctx::App& app, const DataPlace& old);

// Reindex Database: packs the code table and rebuilds its index (when C_FOUND), packs the
// frequency table with its frequencies left-aligned and rebuilds its six indexes; the
// group is closed, FILTERED keeps its value. The caller repaints.
void PACKFILES(ctx::App& app);

// The conversion menu (File Conversion); returns with work area A selected.
void FILECNVT(ctx::App& app);

// A comment file name no file in the data directory (DRIVE + PATH) has: the first two
// characters of INUSE, the time of day as hhmmss and ".CMT" ("KE103045.CMT"); when that
// name is taken, the next second's.
std::string GETNAME(ctx::App& app);

}  // namespace kelv::data
