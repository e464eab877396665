#pragma once
// Video mode switches as the shell makes them: through the display library, with the
// terminal shown the card afterwards and the screen taking over the text the switch
// cleared.

#include "context/app.hpp"

namespace kelv::ctx {

// SWSETVMODE(mode): the mode in force before, or the library's negative error.
int switch_mode(App& app, int mode);
// SWSETVMODE(-1): the current mode, or a negative error.
int current_mode(App& app);

}  // namespace kelv::ctx
