// The File menu of the built program in a real terminal: the pick list, the drive and
// path, groups, the set-up, the pack and the conversions, each checked in the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_fixture.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/memvar/memory_file.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::test {
namespace {

// Eight quoted fields to a line, ended by CR and LF and sorted by agency. That is also how an
// export writes them, so the same text serves as input and as expected output.
constexpr const char* kTwoRecords = "\"Fire Dept\",\"154.430\",\"\",\"\",\"\",\"\",\"FIRE DEPT\",\"\"\r\n"
                                    "\"Police\",\"155.010\",\"\",\"\",\"\",\"\",\"POLICE\",\"\"\r\n";

// Drives the built program by keys and judges it by the screen and the files in its folder. Tables
// are made with kelvtool before the program starts, and most results are read after leave() has
// ended it.
struct FileMenuTest : ProgramTest {
  // The program folder is drive C:, its root.
  void start() { start_to_main_screen("", "KELV_DRIVES=C=" + shell_quoted(folder.path().string())); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.file(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(folder.file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A table with its indexes, made by kelvtool from sequential lines.
  void make_table(const std::string& name, const std::string& lines = kTwoRecords) {
    write("in.tmp", lines);
    ASSERT_EQ(kelvtool("import in.tmp " + name), 0);
    // The import is followed by a reindex, so the program finds a table whose indexes are already
    // there.
    ASSERT_EQ(kelvtool("reindex " + name), 0);
    std::filesystem::remove(folder.file("in.tmp"));
  }
  // From the main menu bar on Search Menu: the File menu, then its row `row`.
  void file_menu(int row) {
    // Counts on the bar standing on Search Menu, as it does after a start; File Menu is three
    // steps to the right.
    tmux.keys("Right Right Right Enter");
    ASSERT_TRUE(tmux.shows("F I L E   M E N U")) << tmux.screen();
    choose(row);
  }
  void choose(int row) {
    std::string keys;
    // Rows count from 1 and the highlight must be on the first row: row 3 is two Downs and Enter.
    // A menu that has just come back has to be waited for before this is called.
    for (int i = 1; i < row; ++i) keys += "Down ";
    tmux.keys(keys + "Enter");
  }
  // Types text, then Enter.
  void type(const std::string& text) {
    // Hides the base's type to add Enter. Without the qualifier the function would call itself
    // without end.
    ProgramTest::type(text);
    tmux.keys("Enter");
  }
  // Leaves the File menu, once it waits again, and quits the program.
  void leave() {
    // Notices still on the screen are cut short first, because the Escape that follows is meant
    // for the menu. Back on the bar the highlight is on File Menu, so one step right reaches the
    // way out.
    ASSERT_TRUE(tmux.cut_notices_until("QUIT To Main Menu")) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
    tmux.keys("Right Enter Enter");
    ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  }
  // A variable of the settings file.
  std::string setting(const std::string& name) {
    for (const auto& v : rt::memvar::restore(rt::io::host_file_system(), folder.file("KELV35.CFG")))
      if (v.name == name) return v.value.as_text();
    // Tells a variable that was not saved from one saved as an empty text.
    return "(none)";
  }
};

// Names in the data folder: the box grows with them up to rows 6 to 18.
TEST_F(FileMenuTest, ThePickListBoxFitsOneThreeOrElevenFiles) {
  // The rows of the box's upper and lower border. One file gives 11 and 14, with two rows between
  // them; three files give 10 and 15, with four; eleven files give 6 and 18, with eleven.
  struct Case {
    int files, top, bottom;
  };
  make_table("KELV.MDF");
  int made = 1;
  for (const Case c : {Case{1, 11, 14}, Case{3, 10, 15}, Case{11, 6, 18}}) {
    // made counts KELV.MDF and carries over from case to case: nothing is copied for 1 file, T1
    // and T2 for 3, and T3 to T10 for 11.
    for (; made < c.files; ++made) std::filesystem::copy_file(folder.file("KELV.MDF"), folder.file("T" + std::to_string(made) + ".MDF"));
    start();
    file_menu(1);
    // The padding before the border makes this the entry in the pick list; the status line shows
    // the name with two blanks.
    ASSERT_TRUE(tmux.shows("KELV.MDF     ║")) << tmux.screen();
    const std::string screen = tmux.screen();
    EXPECT_NE(tmux.row(c.top).find("╔═════════════╗"), std::string::npos) << c.files << "\n" << screen;
    EXPECT_NE(tmux.row(c.bottom).find("╚═════════════╝"), std::string::npos) << c.files << "\n" << screen;
    // The row above must be free of border, or the box would be taller than expected.
    EXPECT_EQ(tmux.row(c.top - 1).find("═════════════"), std::string::npos) << c.files << "\n" << screen;
    tmux.keys("Escape");
    leave();
  }
}

TEST_F(FileMenuTest, DrivePathTakesAnExistingFolderAndRefusesTheRest) {
  struct Case {
    const char* typed;  // nullptr: Esc
    const char* message;
    const char* path;   // PATH saved afterwards
  };
  make_table("KELV.MDF");
  std::filesystem::create_directories(folder.path() / "SUB");
  // Each case starts the program anew with the set-up the case before it saved, so the order
  // matters. The first stores \SUB\, with upper-case letters and a closing backslash added, and
  // "C:" then has to lead back to the root. The last three must leave that root as it is.
  for (const Case c : {Case{"c:\\sub", "", "\\SUB\\"}, Case{"C:", "", "\\"},
                       Case{"\\SUB", "Invalid Drive Specification", "\\"},
                       Case{"C:\\NOPE", "Invalid Drive / Path Specification", "\\"}, Case{nullptr, "", "\\"}}) {
    start();
    file_menu(3);
    ASSERT_TRUE(tmux.shows("Enter Path  :  C:\\")) << tmux.screen();
    if (c.typed) {
      type(c.typed);
    } else {
      tmux.keys("Escape");
    }
    if (*c.message) {
      EXPECT_TRUE(tmux.shows(c.message)) << tmux.screen();
    }
    ASSERT_TRUE(tmux.cut_notices_until("Save Set-Up")) << tmux.screen();
    choose(7);
    ASSERT_TRUE(tmux.shows("Saving Set-up")) << tmux.screen();
    // The settings file is read once the menu is back, after the notice about saving.
    ASSERT_TRUE(tmux.cut_notices_until("Exit Group")) << tmux.screen();
    EXPECT_EQ(setting("VAR3"), c.path) << (c.typed ? c.typed : "Esc");
    EXPECT_EQ(setting("VAR2"), "C:");
    leave();
  }
}

TEST_F(FileMenuTest, AGroupFoundOpensAndOneNotFoundIsSaid) {
  make_table("KELV.MDF");
  // FIRE is enough to open FIRE DEPT, so the beginning of a group name will do. The letters must
  // match in case, though: fire finds nothing, even if the notice shows it in capitals.
  for (const auto& [typed, said] : {std::pair{"FIRE", "Opening Group FIRE DEPT"}, std::pair{"fire", "Group FIRE Not Found"}}) {
    start();
    file_menu(5);
    ASSERT_TRUE(tmux.shows("Enter Group Name :")) << tmux.screen();
    type(typed);
    // Just a group that was found leads to the question about tracking, which has to be answered
    // before the opening is announced.
    if (std::string(said).starts_with("Opening")) {
      ASSERT_TRUE(tmux.shows("Track Group On View All Screen")) << tmux.screen();
      type("N");
    }
    EXPECT_TRUE(tmux.shows(said)) << tmux.screen();
    leave();
  }
}

TEST_F(FileMenuTest, SaveSetUpIsRestoredOnTheNextStartAndUndoSetUpForgetsIt) {
  make_table("KELV.MDF");
  make_table("ALPHA.MDF");
  start();
  file_menu(1);
  ASSERT_TRUE(tmux.shows("ALPHA.MDF    ║")) << tmux.screen();
  // ALPHA.MDF sorts before KELV.MDF, so Enter on the first entry picks it.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("ALPHA.MDF  ║")) << tmux.screen();  // the status line
  choose(7);
  ASSERT_TRUE(tmux.shows("Saving Set-up")) << tmux.screen();
  leave();

  start();
  // Seen before a key is pressed, so the table comes from the saved set-up and not from a new
  // choice.
  EXPECT_NE(tmux.row(23).find("ALPHA.MDF  ║"), std::string::npos) << tmux.screen();
  file_menu(8);
  ASSERT_TRUE(tmux.shows("Undo Set-Up")) << tmux.screen();
  EXPECT_FALSE(std::filesystem::exists(folder.file("KELV35.CFG")));
  leave();

  start();
  // Without the settings file the program falls back to KELV.MDF, although ALPHA.MDF is still in
  // the folder.
  EXPECT_NE(tmux.row(23).find("KELV.MDF  ║"), std::string::npos) << tmux.screen();
  quit();
}

TEST_F(FileMenuTest, ReindexRemovesTheDeletedRecords) {
  make_table("KELV.MDF", std::string(kTwoRecords) + "\"Gone\",\"1\"\r\n");
  {
    // Marks the third record, Gone, as deleted. The block closes the table before kelvtool and the
    // program open the same file.
    rt::WorkArea table('A');
    table.open(rt::io::host_file_system(), folder.file("KELV.MDF"));
    table.go_to(3);
    table.delete_record();
  }
  ASSERT_EQ(kelvtool("reindex KELV.MDF"), 0);
  start();
  file_menu(4);
  leave();
  EXPECT_EQ(kelvtool("check KELV.MDF"), 0);
  rt::WorkArea table('A');
  table.open(rt::io::host_file_system(), folder.file("KELV.MDF"), false);
  EXPECT_EQ(table.reccount(), 2u);
}

TEST_F(FileMenuTest, ConversionsWriteTheExpectedFilesAndAskBeforeOverwriting) {
  make_table("KELV.MDF");
  // Covers the loose forms of the input: an unquoted field, blanks before a value, a comma inside
  // quotes, and a last line ended by the DOS end-of-file byte 0x1A instead of a line break.
  write("IN.TXT", "Ambulance,  153.5\r\n\"Tow, Co\",\"151\",\"K1\"\x1A");
  write("SRC.TXT", "x,\"154.430\",\"Fire Dept\",y,\"Town\"\r\n");
  write("KEEP.TXT", "keep");
  start();
  file_menu(9);
  ASSERT_TRUE(tmux.shows("F I L E   C O N V E R S I O N")) << tmux.screen();
  // MDF To Sequential.
  choose(1);
  // Names are typed without an extension; the conversion adds .MDF to the source and .TXT to the
  // target.
  type("KELV");
  type("OUT");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  // Sequential To MDF; its table exported again by kelvtool.
  choose(2);
  type("IN");
  type("NEW");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  // Reorganize Sequential: agency 3, frequency 2, city 5, the rest 4; five fields.
  choose(3);
  type("SRC");
  type("DST");
  ASSERT_TRUE(tmux.shows("Press F10 To Save, ESC To Abort")) << tmux.screen();
  // The first eight answers name the source field for each target field, the ninth says how many
  // fields a source line has. From x, 154.430, Fire Dept, y, Town the answers 3, 2, 4, 5 take Fire
  // Dept, 154.430, y and Town, and the four 4s repeat y.
  for (const char* n : {"3", "2", "4", "5", "4", "4", "4", "4", "5"}) type(n);
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  // The overwrite question: Enter keeps N.
  choose(1);
  type("KELV");
  type("KEEP");
  ASSERT_TRUE(tmux.shows("Overwrite KEEP.TXT ? (Y/N)")) << tmux.screen();
  // Enter alone accepts the preset N, so KEEP.TXT must still hold its old text at the end.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  tmux.keys("Escape");
  leave();

  EXPECT_EQ(read("OUT.TXT"), kTwoRecords);
  ASSERT_EQ(kelvtool("export NEW.MDF NEW.TXT"), 0);
  // Short lines are filled up to eight fields, the blanks before 153.5 are dropped and the comma
  // in Tow, Co survives.
  EXPECT_EQ(read("NEW.TXT"), "\"Ambulance\",\"153.5\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                             "\"Tow, Co\",\"151\",\"K1\",\"\",\"\",\"\",\"\",\"\"\r\n");
  EXPECT_EQ(read("DST.TXT"), "\"Fire Dept\",\"154.430\",\"y\",\"Town\",\"y\",\"y\",\"y\",\"y\"\r\n");
  EXPECT_EQ(read("KEEP.TXT"), "keep");
  // Working files of the conversions must not be left behind in the data folder.
  for (const char* gone : {"TEMPLATE.MDF", "temp.mdf", "NEW.$$$"}) EXPECT_FALSE(std::filesystem::exists(folder.file(gone))) << gone;
}

// Sequential To MDF onto the open table's name would leave work area A on the old,
// unlinked file: it is refused, and the table and its indexes stay as they were.
TEST_F(FileMenuTest, SequentialToMdfRefusesTheOpenTable) {
  make_table("KELV.MDF");
  write("IN.TXT", "\"Other\",\"1\"\r\n");
  start();
  file_menu(9);
  ASSERT_TRUE(tmux.shows("F I L E   C O N V E R S I O N")) << tmux.screen();
  choose(2);
  type("IN");
  // Typed in small letters, it must still be recognised as the open KELV.MDF.
  type("kelv");
  EXPECT_TRUE(tmux.shows("KELV.MDF Is The Database In Use")) << tmux.screen();
  // The refusal has to come before the overwrite question, so that a Y cannot get past it.
  EXPECT_EQ(tmux.screen().find("Overwrite"), std::string::npos) << tmux.screen();
  tmux.keys("Space");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  tmux.keys("Escape");
  leave();
  EXPECT_EQ(kelvtool("check KELV.MDF"), 0);
  ASSERT_EQ(kelvtool("export KELV.MDF OUT.TXT"), 0);
  EXPECT_EQ(read("OUT.TXT"), kTwoRecords);
}

// A record screen leaves Esc switched off for reads; the dialogue still leaves with it,
// writing nothing.
TEST_F(FileMenuTest, EscLeavesReorganizeSequentialAfterARecordScreen) {
  make_table("KELV.MDF");
  write("SRC.TXT", "a,b\r\n");
  start();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  // Eight steps down lead to the ninth row of the Search Menu, the one for adding records.
  tmux.keys("Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.shows("A D D I N G   R E C O R D S")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  // The first Escape gives up the new record, the next two climb back through the menus to the
  // main screen. The bar is then on Search Menu again, as file_menu expects.
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Add A Single Record")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  file_menu(9);
  ASSERT_TRUE(tmux.shows("F I L E   C O N V E R S I O N")) << tmux.screen();
  choose(3);
  type("SRC");
  type("DST");
  ASSERT_TRUE(tmux.shows("Press F10 To Save, ESC To Abort")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  // The menu's return alone is not enough: the dialogue's prompt must be gone from the screen as
  // well.
  EXPECT_EQ(tmux.screen().find("Press F10 To Save"), std::string::npos) << tmux.screen();
  tmux.keys("Escape");
  leave();
  EXPECT_FALSE(std::filesystem::exists(folder.file("DST.TXT")));
}

}  // namespace
}  // namespace kelv::test
