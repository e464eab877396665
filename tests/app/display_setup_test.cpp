// The display word on each card, the colour schemes, the title and the video error.
#include <fstream>

#include "context/display_mode.hpp"
#include "app/text_title.hpp"
#include "shell_fixture.hpp"
#include "video/video.hpp"

namespace kelv::app {
namespace {

using video::pc::AdapterKind;

// The card alone settles the mode, 7 on MDA and Hercules and 3 on the others, whatever the word
// says. The word affects only the colour attributes and blanking.
TEST(DisplayWord, DecidesModeColourAndBlankingByContainment) {
  struct Case {
    AdapterKind card;
    // No value stands for a start without a display word.
    std::optional<std::string> word;
    bool incolor;
    int newmode;
    bool blank;
  } cases[] = {
      {AdapterKind::Vga, std::nullopt, true, 3, true},
      {AdapterKind::Vga, "/C", true, 3, true},
      {AdapterKind::Vga, "/c", true, 3, true},
      {AdapterKind::Vga, "\\C", true, 3, true},
      {AdapterKind::Vga, "C", true, 3, true},
      {AdapterKind::Vga, "/M", false, 3, true},   // no monochrome card: no switch
      {AdapterKind::Vga, "/NB", true, 3, false},
      {AdapterKind::Vga, "nb", true, 3, false},
      {AdapterKind::Vga, "/X", false, 3, true},   // unknown word: monochrome attributes
      {AdapterKind::Cga, "/M", false, 3, true},
      {AdapterKind::Ega, std::nullopt, true, 3, true},
      {AdapterKind::Mda, std::nullopt, false, 7, true},
      {AdapterKind::Mda, "/C", true, 7, true},    // colour attributes, no switch
      {AdapterKind::Mda, "/M", false, 7, true},
      {AdapterKind::Hercules, "M", false, 7, true},
      {AdapterKind::Mda, "/NB", false, 7, false},
  };
  for (const Case& c : cases) {
    // A new application for each case, so no mode or global carries over from the card before.
    test::TestApp t("RADIO", c.card);
    DEF_PUBLIC(t.app);
    SET_VMODE(t.app, c.word);
    const std::string what = std::string(video::pc::to_string(c.card)) + " " + c.word.value_or("(none)");
    EXPECT_EQ(t.app.g.incolor, c.incolor) << what;
    EXPECT_EQ(t.app.g.newmode, c.newmode) << what;
    EXPECT_EQ(t.app.g.startmode, c.card == AdapterKind::Mda || c.card == AdapterKind::Hercules ? 7 : 3) << what;
    EXPECT_EQ(t.app.g.scr_blank, c.blank) << what;
    // Asks for the mode in force as well, because newmode alone would not show that the display
    // agrees with it.
    EXPECT_EQ(ctx::current_mode(t.app), c.newmode) << what;
  }
}

// Adds nothing to ShellTest; it gives the colour test a suite name of its own.
struct ColourTest : ShellTest {};

TEST_F(ColourTest, SchemesForColourAndMonochrome) {
  // Read before start, as the value that startcolor must record and that the screen must still
  // have at the end.
  const std::string found = app.screen.color();
  start();
  EXPECT_EQ(app.g.startcolor, found);
  EXPECT_EQ(app.g.maincolor, "W+/R,GR+/N");
  EXPECT_EQ(app.g.menucolor, "W+/B,GR+/N");
  EXPECT_EQ(app.g.popcolor, "W+/R,N/W");
  EXPECT_EQ(app.g.shadow, "N/N");
  // A second start on the same application must replace all four scheme strings, the shadow
  // included.
  start("/M");
  EXPECT_EQ(app.g.maincolor, "N/W,W/N");
  EXPECT_EQ(app.g.menucolor, "W/N,N/W");
  EXPECT_EQ(app.g.popcolor, "N/W,W/N");
  EXPECT_EQ(app.g.shadow, "") << "monochrome boxes have no shadow";
  EXPECT_EQ(app.screen.color(), found) << "the colour itself is not changed";
}

TEST_F(ShellTest, TextTitleIsFramedWithFourCentredLines) {
  start();
  draw_text_title(app);
  // C9 and BC are the double-line top left and bottom right corners of code page 437, here at the
  // two extreme corners of the 25 by 80 screen.
  EXPECT_EQ(cells(0, 0, 1), "\xC9");
  EXPECT_EQ(cells(24, 79, 1), "\xBC");
  // A centred line starts at (80 - length) / 2, rounded down: 24 characters at column 28, 15 at 32
  // and 12 at 34.
  EXPECT_EQ(cells(4, 28, 24), "Radio Frequency Database");
  EXPECT_EQ(cells(10, 32, 15), "K E L V A R A !");
  EXPECT_EQ(cells(12, 34, 12), "Professional");
  EXPECT_EQ(cells(14, 34, 12), "Version 3.55");
  EXPECT_EQ(app.screen.at(10, 32).attr, 0x07) << "in the colour found at start";
}

TEST_F(ShellTest, DamagedPictureStillGivesTheTitleTonesAndTheTextModeAfter) {
  start();
  // Long enough to fill a 128-byte header, but a PCX file starts with 0x0A and not 0x55.
  std::ofstream(t.file("REVOVEZ1.UDA"), std::ios::binary) << std::string(300, '\x55');
  TITLSCRN(app);
  auto tones = app.sound.tones();
  // Stops the test here if there are fewer than two tones, as the next lines index both.
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[0], (rt::Tone{2000, 0.1}));
  EXPECT_EQ(tones[1], (rt::Tone{3000, 0.1}));
  EXPECT_EQ(ctx::current_mode(app), 3) << "the title ends in NEWMODE";
  EXPECT_FALSE(app.screen.cursor_visible());
  // Gives null when the last frame is not a text frame, which the assertion catches before shown
  // is used.
  const auto* shown = std::get_if<rt::TextFrame>(&t.terminal.last_frame());
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->cursor_visible) << "the mode switch's cursor does not stay on the terminal";
}

TEST_F(ShellTest, BlankingOnPutsTheScreensCursorWhereItWasAtOff) {
  start();
  app.screen.set_cursor(7, 12);
  // Sends the cursor to the display first, because VIDEO is handed only the library state and not
  // the screen object.
  app.screen.refresh();
  video::VIDEO(app.video, {std::string("OFF")});
  app.screen.say(20, 3, "drawn while blank");
  app.screen.refresh();
  // VideoState's cursor_moved carries the restored position back to the screen, so 7, 12 must win
  // over the drawing done on row 20.
  video::VIDEO(app.video, {std::string("ON")});
  EXPECT_EQ(app.screen.cursor_row(), 7);
  EXPECT_EQ(app.screen.cursor_col(), 12);
}

TEST_F(ShellTest, VideoErrorRestoresTheStartModeAndSuggestsTheWords) {
  start();
  // Leaves text mode first; otherwise finding mode 3 at the end would prove nothing.
  ctx::switch_mode(app, 4);
  app.g.videoerror = -90;
  expect_end([&] { ctx::MODE_ERROR(app); });
  EXPECT_EQ(t.terminal.text(), "Video Error # -90 Try Using /C or /M To Force Color Or Mono");
  EXPECT_EQ(ctx::current_mode(app), 3);
  // The message takes row 0, so the prompt that follows gets a line of its own.
  EXPECT_EQ(app.screen.cursor_row(), 1);
  EXPECT_EQ(app.screen.cursor_col(), 0);
  EXPECT_EQ(app.sound.tones().back(), (rt::Tone{200, 3}));
}

}  // namespace
}  // namespace kelv::app
