#include "context/services.hpp"

namespace kelv::ctx {

void NO_ESC(App&) {}

}  // namespace kelv::ctx
