#include "context/services.hpp"

namespace kelv::ctx {

void DISKFULL(App& app) {
  app.sound.tone(200, 3);
  app.ui.POPONE("Disk Full", std::string(), 9, app.g.shadow, app.g.menucolor, "new_hold",
                std::string(), 3.0);
}

}  // namespace kelv::ctx
