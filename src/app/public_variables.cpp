#include "app/program.hpp"

namespace kelv::app {

void DEF_PUBLIC(App& app) { app.g = Globals{}; }

}  // namespace kelv::app
