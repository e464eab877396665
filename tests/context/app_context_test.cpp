/*
 * Builds a complete program context and checks its wiring: text said on the screen reaches the
 * terminal after a refresh, and the drive and path calls report the start folder.
 */
#include <gtest/gtest.h>

#include "support/test_app.hpp"
#include "video/video.hpp"

namespace kelv::ctx {
namespace {

TEST(AppContext, ScreenReachesTheTerminalAndDosStandsWhereTheProgramStarted) {
  test::TestApp t;
  t.app.screen.say(0, 0, "ready");
  t.app.screen.refresh();
  EXPECT_NE(t.terminal.text().find("ready"), std::string::npos);
  EXPECT_EQ(video::GETDRIVE(t.app.video, {}), video::Result{std::string("C:")});
  EXPECT_EQ(video::GETPATH(t.app.video, {}), video::Result{std::string("\\RADIO")});
}

}  // namespace
}  // namespace kelv::ctx
