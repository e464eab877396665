/*
 * Settles the video mode and the colours the program draws with. SET_VMODE records the mode it
 * finds, lets an optional word force colour or monochrome, and leaves its choice in the shared
 * globals. SET_COLOR reads incolor from there, so it has to run after SET_VMODE.
 */
#include <algorithm>
#include <cctype>

#include "context/display_mode.hpp"
#include "app/program.hpp"
#include "context/services.hpp"
#include "video/video.hpp"

namespace kelv::app {

namespace {

bool yes(const video::Result& r) {
  // A result that holds something other than a bool gives a null pointer here and counts as no.
  const bool* b = std::get_if<bool>(&r);
  return b && *b;
}

bool has_colour_card(ctx::App& app) {
  return yes(video::ISCGA(app.video, {})) || yes(video::ISEGA(app.video, {})) ||
         yes(video::ISVGA(app.video, {}));
}

// Switches to mode, ending in MODE_ERROR when the switch fails.
void force_mode(ctx::App& app, int mode) {
  app.g.videoerror = ctx::switch_mode(app, mode);
  if (app.g.videoerror < 0) ctx::MODE_ERROR(app);
  app.g.newmode = mode;
}

}  // namespace

void SET_VMODE(ctx::App& app, const std::optional<std::string>& par1) {
  ctx::Globals& g = app.g;
  g.scr_blank = true;
  g.startmode = ctx::current_mode(app);
  g.newmode = g.startmode;
  if (g.startmode < 0) {
    g.videoerror = g.startmode;
    ctx::MODE_ERROR(app);
  }
  if (!par1) {
    g.incolor = has_colour_card(app);
    return;
  }
  std::string word = *par1;
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
  // The word is looked for inside the text, not the reverse: "c" becomes "C" and is found in
  // "/C\C", as "/C" and "\C" are. An empty word or a lone "/" fits every text, so the first branch
  // takes it.
  auto within = [&](std::string_view text) { return text.find(word) != std::string_view::npos; };
  if (within("/C\\C")) {
    if (has_colour_card(app)) force_mode(app, 3);
    g.incolor = true;
  } else if (within("/M\\M")) {
    if (yes(video::ISMONO(app.video, {}))) force_mode(app, 7);
    g.incolor = false;
  } else if (within("/NB\\NB")) {
    // ISCOLOR(): the screen service drives a colour card.
    g.incolor = has_colour_card(app);
    g.scr_blank = false;
  }
}

void SET_COLOR(ctx::App& app) {
  ctx::Globals& g = app.g;
  g.startcolor = app.screen.color();
  if (g.incolor) {
    g.maincolor = "W+/R,GR+/N";
    g.menucolor = "W+/B,GR+/N";
    g.popcolor = "W+/R,N/W";
    g.shadow = "N/N";
  } else {
    g.maincolor = "N/W,W/N";
    g.menucolor = "W/N,N/W";
    g.popcolor = "N/W,W/N";
    g.shadow = "";
  }
}

}  // namespace kelv::app
