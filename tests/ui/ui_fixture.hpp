#pragma once
// The toolkit over the headless services, in the colour scheme of a colour display.

#include "support/headless_services.hpp"
#include "ui/ui.hpp"

namespace kelv::ui {

struct ToolkitTest : ::testing::Test {
  test::HeadlessServices s;
  Toolkit ui{{s.screen, s.keyboard, s.reader, s.menu, s.sound}};
  const std::string MAINCOLOR = "W+/B,GR+/N";
  const std::string MENUCOLOR = "N/W,W+/R";
  const std::string SHADOW = "N/N";

  // A screen whose every cell differs from its neighbours, to see what gets restored.
  void fill_background() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) s.screen.say(r, c, std::string(1, char('a' + (r + c) % 26)), std::uint8_t(r + c));
  }
  std::string at(int row, int col, int count) const { return s.text(row, col, count); }
};

}  // namespace kelv::ui
