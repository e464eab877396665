#pragma once
// A program context brought as far as the title: public variables declared, display
// decided, variables filled, colours set, as KELV35 does before TITLSCRN.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/program.hpp"
#include "context/services.hpp"
#include "support/test_app.hpp"

namespace kelv::app {

inline constexpr int kF2 = -1;

struct ShellTest : ::testing::Test {
  explicit ShellTest(const std::string& start_dir = "RADIO",
                     video::pc::AdapterKind adapter = video::pc::AdapterKind::Vga)
      : t(start_dir, adapter) {}

  // The start-up steps before the title, with the display word par1.
  void start(const std::optional<std::string>& par1 = std::nullopt) {
    set_start_up_switches(app);
    DEF_PUBLIC(app);
    SET_VMODE(app, par1);
    INIT_PROG(app);
    SET_COLOR(app);
  }
  // Row of the screen, trailing blanks removed.
  std::string row(int r) const {
    std::string s = app.screen.row_text(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // UTF-8 text of count cells from (r, c); every cell here is one byte or a box character.
  std::string cells(int r, int c, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += char(app.screen.at(r, c + i).ch);
    return out;
  }
  // Runs f, which must end the program.
  template <class F>
  void expect_end(F f) {
    EXPECT_THROW(f(), rt::ProgramEnd);
  }

  test::TestApp t;
  ctx::App& app = t.app;
};

}  // namespace kelv::app
