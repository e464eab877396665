#pragma once
// The program from start to quit: the entry, the public variables, the display set-up,
// the title, the main menu and the way out. main() and the tests call these; the
// procedures the subsystems call are in shell.hpp.

#include <optional>
#include <string>
#include <vector>

#include "context/app.hpp"

namespace kelv::app {

// The entry: start-up, title and data files, the main menu until Quit, then EXITPROG.
// words are the command-line words (PAR1 ... PAR5; only the first has a meaning).
// Failures of the services end in their handlers; the ways out that end the program at
// once throw ProgramEnd.
void KELV35(ctx::App& app, const std::vector<std::string>& words);

// The switches of the screen and keyboard services the whole run keeps: bell off,
// cursor off, confirm on, one key of type-ahead, wrap-around menus, F1 bound to HELP.
void set_start_up_switches(ctx::App& app);
// Declares the public variables: all of them hold their declared false/empty values.
void DEF_PUBLIC(ctx::App& app);
// Drive, directory and file variables from GETDRIVE/GETPATH and KELV35.CFG (or the
// defaults); clears the state flags. A settings file lacking a variable raises an
// undefined-variable error, one that cannot be read an open error, a value of the
// wrong type an expression error.
void INIT_PROG(ctx::App& app);
// Removes the temporaries that writers killed earlier left in the folder the program
// starts in and in the data directory (DRIVE + PATH): those no process holds.
void remove_start_leftovers(ctx::App& app);
// Closes all files, restores the start-up video mode, clears the screen and says
// goodbye on row 0, the cursor on row 1, the start-up colour in force.
void EXITPROG(ctx::App& app);

// Decides STARTMODE, NEWMODE, INCOLOR and SCR_BLANK from the display word (PAR1, empty
// when none was given); a failed switch ends in MODE_ERROR.
void SET_VMODE(ctx::App& app, const std::optional<std::string>& par1);
// STARTCOLOR and the four colour variables, for colour or monochrome attributes.
void SET_COLOR(ctx::App& app);
// The picture title (colour display with REVOVEZ1.UDA) or the framed text title; runs
// FILECHK while it is shown; leaves the cursor off.
void TITLSCRN(ctx::App& app);

// The main screen and its menu bar until the user chooses Quit.
void MAINMENU(ctx::App& app);
// The search menu, run until its last row or Esc; index order 1 again afterwards.
void SRCHMENU(ctx::App& app);

// True when the data location (DRIVE, PATH) is no longer the start-up drive and
// directory or below it, so that EXITPROG would make the start-up ones current again.
bool data_location_moved(const ctx::Globals& g);

}  // namespace kelv::app
