// STUB, deleted when the data files code arrives: FILECHK only ends the title so that
// start-up reaches the main menu. It checks, creates and opens nothing.
#include "app/shell.hpp"
#include "data/data.hpp"

namespace kelv::data {

void FILECHK(app::App& app) { app::MODE_RST(app); }

}  // namespace kelv::data
