#include "context/display_mode.hpp"

#include "video/video.hpp"

namespace kelv::ctx {

namespace {

int as_number(const video::Result& r) {
  if (const long* n = std::get_if<long>(&r)) return int(*n);
  return video::kWrongArgumentType;
}

}  // namespace

int switch_mode(App& app, int mode) {
  app.screen.refresh();
  int result = as_number(video::SWSETVMODE(app.video, {double(mode)}));
  app.display.show();
  if (auto text = app.display.card_text()) {
    app.screen.restore_all(*text);
    // The mode set showed the BIOS cursor; the screen's own cursor state holds again.
    app.screen.repaint();
  }
  return result;
}

int current_mode(App& app) { return as_number(video::SWSETVMODE(app.video, {-1.0})); }

}  // namespace kelv::ctx
