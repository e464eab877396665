/*
 * Puts up a picture in a graphics mode when the display is in colour and the picture file exists,
 * and a framed text title otherwise. The data file check runs on both paths while the title is
 * visible, and both end with the cursor hidden.
 */
#include "context/display_mode.hpp"
#include "app/program.hpp"
#include "app/text_title.hpp"
#include "context/services.hpp"
#include "data/data.hpp"
#include "video/video.hpp"

namespace kelv::app {

namespace {

constexpr const char* kPicture = "REVOVEZ1.UDA";

}  // namespace

void draw_text_title(ctx::App& app) {
  app.ui.CLS();
  app.screen.box(0, 0, 24, 79, rt::BoxStyle::Double);
  app.ui.CENTER(4, "Radio Frequency Database");
  app.ui.CENTER(10, "K E L V A R A !");
  app.ui.CENTER(12, "Professional");
  app.ui.CENTER(14, "Version 3.55");
}

void TITLSCRN(ctx::App& app) {
  ctx::Globals& g = app.g;
  if (g.incolor && app.files.file_exists(kPicture)) {
    g.videoerror = ctx::switch_mode(app, 4);
    // Zero or more is the mode that was in force before; a negative value means the switch failed.
    if (g.videoerror < 0) ctx::MODE_ERROR(app);
    // A picture the loader refuses leaves the graphics screen blank; the title goes on.
    video::SWPOPSLIDE(app.video, {std::string(kPicture)});
    // The library draws on the emulated card, so the terminal has to be brought up to date.
    app.display.show();
    app.sound.tone(2000, 0.1);
    app.sound.tone(3000, 0.1);
    data::FILECHK(app);
  } else {
    draw_text_title(app);
    data::FILECHK(app);
  }
  app.screen.show_cursor(false);
}

}  // namespace kelv::app
