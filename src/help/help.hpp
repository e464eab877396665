#pragma once
// Context help: F1 while the program waits for a key shows the help table's text for
// where the user is, chosen by the waiting procedure, HELPWORD and the highlighted item
// of the pop-up menu that waits.

#include <string>

#include "context/app.hpp"

namespace kelv::help {

// F1's procedure, with what the keyboard tells a hot key: the waiting procedure, its line
// and the variable being read (only `proc` counts). Shows the topic's text from the help
// table in work area B in a viewer on rows 5 to 19 until Esc; leaves the screen, the
// colour, the cursor and the selected work area as they were, the help table on its first
// record, F1 bound to HELP, Esc doing again what it did before F1 (nothing on the menu
// bar, Enter in a one-line input box, back to the bar from the quit menu), and a code-0
// key in the keyboard buffer so that the waiting screen redraws itself. Without the help
// table (HELP_FOUND false) it shows nothing.
void HELP(ctx::App& app, const std::string& proc, int line, const std::string& var);

// Binds F1 (28) to HELP, with the waiting procedure's name.
void bind_help_key(ctx::App& app);

}  // namespace kelv::help
