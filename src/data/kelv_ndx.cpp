// KELV_NDX: the six indexes rebuilt together, the free space shown as they are written.
#include "context/services.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"

namespace kelv::data {

void KELV_NDX(ctx::App& app) {
  app.screen.set_color(app.g.maincolor);
  close_indexes(app);
  for (int n = 1; n <= 6; ++n) {
    build_index(app, n);
    if (!app.g.starterror) app.screen.say(23, 3, ctx::DISKROOM(app) + " Bytes");
  }
  close_indexes(app);
  open_indexes(app);
}

}  // namespace kelv::data
