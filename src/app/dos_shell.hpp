#pragma once
// The DOS shell of the quit menu: the user works in the command processor until EXIT.

#include <optional>
#include <string>

#include "context/app.hpp"

namespace kelv::app {

// The host path of the command processor: the file COMSPEC names (a host path, or a
// DOS name), nothing when COMSPEC names no existing file. Without COMSPEC the host's
// $SHELL, then /bin/sh.
std::optional<std::string> command_processor(ctx::App& app);

// Runs the command processor with the screen saved, the cursor on, the start-up colour
// and a cleared screen, and the terminal lent to it; afterwards puts the screen back
// and redraws the status line. A low tone and nothing else when there is no command
// processor; one that cannot be started raises ErrorKind::Misc.
void DOS_SHELL(ctx::App& app);

}  // namespace kelv::app
