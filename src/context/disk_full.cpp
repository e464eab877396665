/*
 * Sounds the tone, shows a timed notice and returns, leaving the caller to stop its work.
 */
#include "context/services.hpp"

#include "context/notices.hpp"

namespace kelv::ctx {

void DISKFULL(App& app) {
  app.sound.tone(200, 3);
  timed_notice(app, "Disk Full", 9, "new_hold", 3);
}

}  // namespace kelv::ctx
