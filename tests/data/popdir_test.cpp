/*
 * Checks POPDIR, the boxed pick list of file names: the box's height for a given number of files,
 * the name returned, and the screen being put back afterwards. The box is gone once POPDIR
 * returns, so run binds a hot key whose handler looks for the corners while the list is still
 * waiting for input.
 */
#include "data/data.hpp"
#include "data_fixture.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

// Code page 437 values of the double-line corners, which mark the first and last row of the box.
constexpr std::uint8_t kTopLeftDouble = 0xC9, kBottomRightDouble = 0xBC;
constexpr int kLook = -1;  // F2: looks at the screen while the pick list waits

class PopDir : public DataFilesTest {
 protected:
  void files(int n) {
    // Starting at 10 keeps the numbers at two digits, so the names sort in the order they were
    // made.
    for (int i = 0; i < n; ++i) write_table("T" + std::to_string(10 + i) + ".MDF");
  }
  // Runs POPDIR over *.MDF with these keys after a look at the screen.
  std::string run(const std::vector<int>& keys) {
    app.keyboard.bind(kLook, [this](const rt::HotKeyCall&) {
      for (int row = 0; row < 25; ++row) {
        if (app.screen.at(row, 33).ch == kTopLeftDouble) top = row;
        if (app.screen.at(row, 47).ch == kBottomRightDouble) bottom = row;
      }
    });
    // The look has to come before the caller's keys, since those close the list.
    std::vector<int> script{kLook};
    script.insert(script.end(), keys.begin(), keys.end());
    t.terminal.type(script);
    return data::POPDIR(app, "*.MDF", app.g.shadow, app.g.menucolor);
  }
  // Stay at -1 when no corner was found, which no expected geometry matches.
  int top = -1, bottom = -1;
};

struct Geometry {
  int files, top, bottom;
};

class PopDirBox : public PopDir, public ::testing::WithParamInterface<Geometry> {};

TEST_P(PopDirBox, GrowsWithTheNumberOfFiles) {
  files(GetParam().files);
  run({rt::key::kEsc});
  EXPECT_EQ(top, GetParam().top);
  EXPECT_EQ(bottom, GetParam().bottom);
}

// One or two files fit the smallest box, rows 11 to 14 with two rows inside. Three or four files
// add a row above and below, and five take one more each way. Eleven files fill the eleven inner
// rows of 6 to 18, and fourteen get no larger box.
INSTANTIATE_TEST_SUITE_P(PopDir, PopDirBox,
                         ::testing::Values(Geometry{1, 11, 14}, Geometry{2, 11, 14}, Geometry{3, 10, 15},
                                           Geometry{4, 10, 15}, Geometry{5, 9, 16}, Geometry{11, 6, 18},
                                           Geometry{14, 6, 18}));

TEST_F(PopDir, ReturnsTheChosenNameAndRemovesItsBox) {
  files(3);
  const std::string before = app.screen.dump();
  EXPECT_EQ(run({rt::key::kDown, rt::key::kEnter}), "T11.MDF");
  EXPECT_EQ(app.screen.dump(), before);
}

TEST_F(PopDir, EscGivesNothing) {
  files(2);
  EXPECT_EQ(run({rt::key::kEsc}), "");
}

TEST_F(PopDir, NothingToOfferDrawsNothing) {
  const std::string before = app.screen.dump();
  EXPECT_EQ(data::POPDIR(app, "*.MDF", app.g.shadow, app.g.menucolor), "");
  write_table("T10.MDF");
  // A matching table exists by now, so it is the empty mask alone that gives nothing.
  EXPECT_EQ(data::POPDIR(app, "", app.g.shadow, app.g.menucolor), "");
  EXPECT_EQ(app.screen.dump(), before);
  EXPECT_EQ(t.terminal.keys_left(), 0u);
}

}  // namespace
}  // namespace kelv::test
