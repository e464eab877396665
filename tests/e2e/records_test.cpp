// The built program in a real terminal: searches, the match display's actions, the
// record screen and the comment editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tables/frequency_layout.hpp"
#include "e2e/program_fixture.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/memvar/memory_file.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::test {
namespace {

using Record = ProgramTest::Record;

// Each test builds the table and any side files in the folder first, then starts the program,
// sends it keys through tmux and reads rows of the screen. Text that must appear is waited for
// before the next keys go out, so a later key does not land in the wrong box. Tests that also
// check the stored table end the program before they open the file themselves.
struct RecordsE2eTest : ProgramTest {
  // A settings file for the program folder's KELV.MDF with `group` open.
  void settings_with_group(const std::string& group) {
    std::string path = folder.path().string();
    for (char& c : path)
      if (c == '/') c = '\\';
    // VAR1 is stored as a number and the others as text, so the value types matter here as well as
    // the names.
    std::vector<rt::memvar::Variable> vars{{"VAR1", rt::Value::number(3)}, {"VAR2", rt::Value::text("C:")},
                                           {"VAR3", rt::Value::text(path + "\\")}, {"VAR4", rt::Value::text("KELV.MDF")}};
    // The letter runs with the number: i = 0 gives VAR5 = KELVA.IDX and i = 5 gives VAR10 =
    // KELVF.IDX.
    for (int i = 0; i < 6; ++i)
      vars.push_back({"VAR" + std::to_string(5 + i), rt::Value::text(std::string("KELV") + char('A' + i) + ".IDX")});
    vars.push_back({"VAR11", rt::Value::text("KELV.MDF")});
    // This is the value that opens the group; the rest describes the table and its indexes.
    vars.push_back({"VAR12", rt::Value::text(group)});
    // The file has to be in the folder before the program starts, so call this ahead of
    // start_to_main_screen.
    rt::memvar::save(rt::io::host_file_system(), folder.file("KELV35.CFG"), vars, "");
  }
  // From the main menu bar: the search menu, then the agency search for text.
  void agency_search(const std::string& text) {
    // Relies on the bar of the main menu standing on the search entry, and on the agency search
    // being the first line of the menu that opens.
    tmux.keys("Enter");
    // A failed ASSERT leaves this helper alone; the calling test goes on with its next line, where
    // its own wait for a result then fails too.
    ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.shows("Enter The Agency Name To Find")) << tmux.screen();
    tmux.text(text);
    tmux.keys("Enter");
  }
  // Polls until row r no longer shows text.
  bool row_loses(int r, const std::string& text) {
    // The row is looked at before each sleep, so text already gone costs no delay; otherwise 200
    // pauses of 50 ms give the program at least ten seconds. A single look straight after a key
    // could still see the old picture.
    for (int i = 0; i < 200; ++i) {
      if (tmux.row(r).find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The directory is listed in no fixed order, so callers must not rely on which name comes first.
  // The extension is compared with its case.
  std::vector<std::string> comment_files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      if (e.path().extension() == ".CMT") names.push_back(e.path().filename().string());
    return names;
  }
  // Binary mode keeps CR LF and byte 26 as they are on disk. A file that cannot be opened reads as
  // an empty string.
  std::string read(const std::string& name) {
    std::ifstream in(folder.file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(RecordsE2eTest, SearchStepDeleteEditAndComment) {
  // Two of the three agencies begin with "Police", so the search has one step forward and one
  // back, and Fire Dept must stay out of both.
  make_table({{{"AGENCY_NAM", "Fire Dept"}, {"FREQUENCY", "154.430"}, {"COMMENTS", "FIREDEPT.CMT"}},
              {{"AGENCY_NAM", "Police"}, {"FREQUENCY", "155.010"}},
              {{"AGENCY_NAM", "Police Two"}, {"FREQUENCY", "155.020"}}});
  // Written by another program: CR LF lines and byte 26.
  std::ofstream(folder.file("FIREDEPT.CMT"), std::ios::binary) << "LINE ONE\r\nLINE TWO\r\n\x1A";
  start_to_main_screen();
  agency_search("Police");
  ASSERT_TRUE(tmux.shows("Agency/Usage  :  Police")) << tmux.screen();
  // The first N goes from 155.010 to 155.020; the second finds nothing further and brings the
  // message. P then has to return to 155.010, and one more P runs out at the other end.
  tmux.keys("N");
  ASSERT_TRUE(tmux.shows("Police Two")) << tmux.screen();
  tmux.keys("N");
  EXPECT_TRUE(tmux.shows("No Additional Matches Found")) << tmux.screen();
  tmux.keys("P");
  EXPECT_TRUE(tmux.shows("155.010")) << tmux.screen();
  tmux.keys("P");
  EXPECT_TRUE(tmux.shows("No Additional Matches Found")) << tmux.screen();
  EXPECT_NE(tmux.row(6).find("Police  "), std::string::npos) << "Fire Dept is no match";

  // D is confirmed with y and Enter. The record is marked, not removed, so the same menu place now
  // offers Recall.
  tmux.keys("D y Enter");
  EXPECT_TRUE(tmux.shows("DELETED")) << tmux.screen();
  EXPECT_NE(tmux.row(18).find("Recall"), std::string::npos) << tmux.screen();
  // Waiting for the word Delete shows that the menu has been redrawn; the mark in row 4 can then
  // be checked with a single look.
  tmux.keys("R Enter");
  ASSERT_TRUE(tmux.shows("Delete")) << tmux.screen();
  EXPECT_EQ(tmux.row(4).find("DELETED"), std::string::npos);

  // Edit: the tones (the last field), stored with F10; Esc abandons another change.
  tmux.keys("E");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  // Nine Enters lead from the first field to the tenth.
  tmux.keys("Enter Enter Enter Enter Enter Enter Enter Enter Enter");
  tmux.text("CTCSS 100");
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("Tones  :  CTCSS 100")) << tmux.screen();
  tmux.keys("E");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  // One Enter moves to the second field, so the text that is to be abandoned goes there.
  tmux.keys("Enter");
  tmux.text("XYZ");
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Edit")) << tmux.screen();
  // The whole screen is searched, because the abandoned text must not remain in any field.
  EXPECT_EQ(tmux.screen().find("XYZ"), std::string::npos) << tmux.screen();

  // A comment typed and saved, reopened, then emptied.
  tmux.keys("C");
  ASSERT_TRUE(tmux.shows("Comments on Police")) << tmux.screen();
  tmux.text("Heard at night");
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("COMMENT")) << tmux.screen();
  // One file is FIREDEPT.CMT from the set-up, the other the one just saved.
  ASSERT_EQ(comment_files().size(), 2u);
  // Picks whichever name is not the prepared file, since the listing order is open and the new
  // name is chosen by the program.
  std::string fresh = comment_files()[0] == "FIREDEPT.CMT" ? comment_files()[1] : comment_files()[0];
  // A single typed line is stored without a line end, closed by byte 26.
  EXPECT_EQ(read(fresh), "Heard at night\x1A");
  tmux.keys("C");
  ASSERT_TRUE(tmux.shows("Heard at night")) << tmux.screen();
  // Ctrl-Y takes out the one line there is, and F10 then saves an empty comment. That must clear
  // the COMMENT mark and delete the file, not leave an empty one behind.
  tmux.keys("C-y F10");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  EXPECT_EQ(tmux.row(4).find("COMMENT"), std::string::npos) << tmux.screen();
  EXPECT_EQ(comment_files(), std::vector<std::string>{"FIREDEPT.CMT"});

  // Another program's comment read back.
  tmux.keys("Q");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Enter The Agency Name To Find")) << tmux.screen();
  tmux.text("Fire");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("COMMENT")) << tmux.screen();
  tmux.keys("C");
  // Waiting for the second line means the first has been drawn as well, so row 5 can be read at
  // once.
  ASSERT_TRUE(tmux.shows("LINE TWO")) << tmux.screen();
  EXPECT_NE(tmux.row(5).find("LINE ONE"), std::string::npos) << tmux.screen();
  // The three keys leave the comment editor, the match display and the search menu, in that order.
  tmux.keys("Escape Q Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
}

TEST_F(RecordsE2eTest, EachSearchKeepsToTheOpenGroupButTheGroupSearch) {
  // The two records differ in every field that is searched, so the agency shown tells which record
  // was found.
  make_table({{{"AGENCY_NAM", "Fire Dept"}, {"FREQUENCY", "154.430"}, {"GROUP", "FIRE"}, {"CALLSIGN", "KFD1"},
               {"CITY", "Salem"}, {"POSITION", "1"}},
              {{"AGENCY_NAM", "Police"}, {"FREQUENCY", "155.010"}, {"GROUP", "POLICE"}, {"CALLSIGN", "KPD2"},
               {"CITY", "Dover"}, {"POSITION", "2"}}});
  // Opens the group FIRE through the settings, which leaves the Police record outside it from the
  // start.
  settings_with_group("FIRE");
  start_to_main_screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  struct Case {
    // Presses of Down from the first menu line; 0 would be the agency search.
    int downs;
    const char *prompt, *text, *shown;
  };
  // 155.01 does match the Police record, but that lies outside FIRE, so the answer is not found;
  // 154 finds Fire Dept by the beginning of 154.430. The group search finds POLICE although FIRE
  // is open. The last case comes after it on purpose: 155 must still be refused, so the group
  // search has not changed the open group.
  for (const Case& c : {Case{1, "Enter The Frequency To Find", "155.01", "Record Not Found"},
                        Case{1, "Enter The Frequency To Find", "154", "Agency/Usage  :  Fire Dept"},
                        Case{2, "Enter The Callsign To Find", "KFD", "Agency/Usage  :  Fire Dept"},
                        Case{3, "Enter The City To Find", "Salem", "Agency/Usage  :  Fire Dept"},
                        Case{4, "Enter The Group To Find", "POLICE", "Agency/Usage  :  Police"},
                        Case{5, "Enter The Position To Find", "1", "Agency/Usage  :  Fire Dept"},
                        Case{1, "Enter The Frequency To Find", "155", "Record Not Found"}}) {
    SCOPED_TRACE(c.text);
    // The bar may still stand where the last case left it; Home makes the count of Downs start
    // from the first line again.
    tmux.keys("Home");
    for (int i = 0; i < c.downs; ++i) tmux.keys("Down");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.shows(c.prompt)) << tmux.screen();
    tmux.text(c.text);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.shows(c.shown)) << tmux.screen();
    // The refusal goes away at a key, while the match display is left with Q. Either way the
    // search menu must be back before the next round.
    tmux.keys(std::string(c.shown) == "Record Not Found" ? "Space" : "Q");
    ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  }
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
}

TEST_F(RecordsE2eTest, TheFirstAddFillsThePlaceholderAndIsFound) {
  start_to_main_screen();  // an empty folder: KELV.MDF with its placeholder
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  // Eight Downs from the first line reach the entry for adding records.
  tmux.keys("Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.shows("A D D I N G   R E C O R D S")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  tmux.text("Harbor Patrol");
  // The first Enter ends the agency name and the other seven pass over empty fields, which brings
  // the cursor to the ninth field, the frequency.
  tmux.keys("Enter Enter Enter Enter Enter Enter Enter Enter");
  tmux.text("156.800");
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("Add A Single Record")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  // The text follows without a wait for the prompt; the check for the frequency below covers the
  // whole search.
  tmux.keys("Enter");
  tmux.text("Harbor");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Frequency  :  156.800")) << tmux.screen();
  tmux.keys("Q Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
  ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  // The running program holds the table, so it is opened here only after the program has ended.
  rt::WorkArea table('A');
  table.open(rt::io::host_file_system(), folder.file("KELV.MDF"), false);
  // Still one record: the new data went into the placeholder. A count of 2 would mean it had been
  // appended behind it.
  EXPECT_EQ(table.reccount(), 1u);
}

TEST_F(RecordsE2eTest, ViewAllRecordsWithItsMarksAndKeys) {
  make_table({{{"AGENCY_NAM", "Alpha"}, {"FREQUENCY", "151.1"}, {"GROUP", "FIRE"}},
              {{"AGENCY_NAM", "Bravo"}, {"FREQUENCY", "152.2"}, {"GROUP", "POLICE"}},
              {{"AGENCY_NAM", "Charlie"}, {"FREQUENCY", "153.3"}, {"GROUP", "FIRE"}}});
  {
    // The inner block ends this work area before the program opens the same file.
    rt::WorkArea table('A');
    table.open(rt::io::host_file_system(), folder.file("KELV.MDF"));
    // Record 2 is Bravo, the row that the first Down reaches.
    table.go_to(2);
    table.delete_record();
  }
  start_to_main_screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  tmux.keys("Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.shows("Agency Name")) << tmux.screen();
  // The list begins in row 6 with one record to a row, so Charlie in row 8 also shows that the
  // deleted Bravo is still listed between them.
  EXPECT_NE(tmux.row(6).find("Alpha"), std::string::npos) << tmux.screen();
  EXPECT_NE(tmux.row(8).find("Charlie"), std::string::npos) << tmux.screen();
  tmux.keys("Down");
  ASSERT_TRUE(tmux.shows("DELETED")) << "the mark follows the cursor\n" << tmux.screen();
  // Moves on to Charlie and sets its print mark with Alt-P. Row 1 describes the record under the
  // cursor, so Bravo's DELETED must be gone from it.
  tmux.keys("Down M-p");
  ASSERT_TRUE(tmux.shows("PRINT")) << tmux.screen();
  EXPECT_EQ(tmux.row(1).find("DELETED"), std::string::npos) << tmux.screen();
  // DC is tmux's name for the Del key.
  tmux.keys("DC");
  ASSERT_TRUE(tmux.shows("DELETED")) << tmux.screen();
  // Both keys are switches: the second Del recalls the record and the second Alt-P takes the print
  // mark off. PRINT goes last, so once it has left row 1 the Del has been dealt with too.
  tmux.keys("DC M-p");
  ASSERT_TRUE(row_loses(1, "PRINT")) << tmux.screen();
  EXPECT_EQ(tmux.row(1).find("DELETED"), std::string::npos) << "Del twice: as it was\n" << tmux.screen();
  tmux.keys("Down Enter");  // past the last record: a tone, then the record screen
  ASSERT_TRUE(tmux.shows("Agency/Usage  :  Charlie")) << tmux.screen();
  // Escape returns from the record screen to the list, and IC, tmux's name for Ins, opens an entry
  // screen for a new record.
  tmux.keys("Escape IC");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Charlie  "), std::string::npos) << "an empty screen\n" << tmux.screen();
  tmux.text("Delta");
  tmux.keys("Enter Enter Enter Enter Enter Enter Enter Enter");
  tmux.text("154.4");
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("Delta")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
  ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  rt::WorkArea table('A');
  table.open(rt::io::host_file_system(), folder.file("KELV.MDF"));
  // Three records from the set-up and Delta; nothing was overwritten by the insertion.
  ASSERT_EQ(table.reccount(), 4u);
  // Record 3 is Charlie, whose two marks were each switched on and off again; the file must agree
  // with what the screen showed.
  table.go_to(3);
  EXPECT_FALSE(table.deleted());
  EXPECT_FALSE(table.logical(std::size_t(table.field_index("PRINT"))));
  table.go_to(4);
  // The stored name is filled up with blanks to the field's width, so its first five characters
  // are compared.
  EXPECT_EQ(table.text(std::size_t(table.field_index("AGENCY_NAM"))).substr(0, 5), "Delta");
}

TEST_F(RecordsE2eTest, ATrackedGroupListsOnlyItsRecords) {
  // FIRE DEPT merely begins with the group that will be opened, and its record must be listed
  // along with the exact match; POLICE must not.
  make_table({{{"AGENCY_NAM", "Alpha"}, {"GROUP", "FIRE"}}, {{"AGENCY_NAM", "Bravo"}, {"GROUP", "POLICE"}},
              {{"AGENCY_NAM", "Charlie"}, {"GROUP", "FIRE DEPT"}}});
  start_to_main_screen();
  tmux.keys("Right Right Right Enter");
  ASSERT_TRUE(tmux.shows("F I L E   M E N U")) << tmux.screen();
  tmux.keys("Down Down Down Down Enter");
  ASSERT_TRUE(tmux.shows("Enter Group Name :")) << tmux.screen();
  tmux.text("FIRE");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Track Group On View All Screen")) << tmux.screen();
  // Y turns tracking on, which is what makes the list of all records keep to the group.
  tmux.keys("Y Enter");
  ASSERT_TRUE(tmux.shows("Opening Group FIRE")) << tmux.screen();
  // The notice stands until a key is pressed, and it must be gone before Escape can be meant for
  // the menu.
  tmux.keys("Space");
  ASSERT_TRUE(row_loses(10, "Opening Group")) << tmux.screen();
  tmux.keys("Escape");
  // Waits for the file menu to close, so that the Left keys below move along the main menu bar.
  ASSERT_TRUE(row_loses(1, "F I L E")) << tmux.screen();
  tmux.keys("Left Left Left Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  tmux.keys("Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.shows("Charlie")) << tmux.screen();
  EXPECT_NE(tmux.row(6).find("Alpha"), std::string::npos) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Bravo"), std::string::npos) << tmux.screen();
  // The list holds two records: Up presses against its beginning, the first Down reaches Charlie
  // and the second presses against the end. The two Escapes must still lead back to the main
  // screen.
  tmux.keys("Up Down Down Escape Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
}

TEST_F(RecordsE2eTest, MergesEachFormatAndRemovesThePlaceholder) {
  using rt::FieldType;
  // A layout without TONES, in which COMMENTS is 60 characters wide and holds the comment itself
  // instead of the name of a .CMT file.
  const std::vector<rt::FieldSpec> older = {
      {"AGENCY_NAM", FieldType::Character, 25, 0}, {"FREQUENCY", FieldType::Character, 10, 0},
      {"CALLSIGN", FieldType::Character, 8, 0},    {"CITY", FieldType::Character, 20, 0},
      {"COUNTY", FieldType::Character, 20, 0},     {"STATE", FieldType::Character, 2, 0},
      {"POSITION", FieldType::Character, 3, 0},    {"FREQ_NUM", FieldType::Character, 3, 0},
      {"GROUP", FieldType::Character, 20, 0},      {"COMMENTS", FieldType::Character, 60, 0},
      {"VERSION", FieldType::Character, 4, 0}};
  // Writes a table to merge from. Fields that a row does not name stay blank, and the work area
  // ends with each call, before the program starts.
  auto source = [&](const std::string& name, const std::vector<rt::FieldSpec>& fields, const std::vector<Record>& rows) {
    rt::WorkArea area('D');
    area.create(rt::io::host_file_system(), folder.file(name), fields);
    for (const Record& r : rows) {
      area.append_blank();
      for (const auto& [field, value] : r) area.replace(std::size_t(area.field_index(field)), value);
    }
  };
  source("CURRENT.MDF", data::frequency_fields(), {{{"AGENCY_NAM", "Current"}, {"VERSION", "3.50"}, {"TONES", "T1"}}});
  // The first row has a comment with blanks around it and the second has none, so merging this
  // file should produce exactly one .CMT file.
  source("OLD300.DBF", older,
         {{{"AGENCY_NAM", "Old One"}, {"FREQUENCY", " 151.5"}, {"COMMENTS", "  from the old days "}, {"VERSION", "3.00"}},
          {{"AGENCY_NAM", "Old Two"}, {"VERSION", "3.00"}}});
  // The same field layout as the file above but with another version in its record; this one must
  // be refused.
  source("OLD31.MDF", older, {{{"AGENCY_NAM", "Odd"}, {"VERSION", "3.10"}}});
  make_table({{}});  // a new table: its placeholder only
  start_to_main_screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  tmux.keys("Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(tmux.shows("A D D I N G   R E C O R D S")) << tmux.screen();
  // The boxes of a merge that runs go as soon as the menu comes back; a refusal stays
  // until a key.
  struct Case {
    // A null pointer in shown stands for a merge that runs; otherwise it is the refusal to wait
    // for.
    const char *typed, *shown;
  };
  // The first name is typed in small letters although the file on disk is CURRENT.MDF, so the
  // program has to find it regardless of case.
  for (const Case& c : {Case{"current.mdf", nullptr}, Case{"OLD300.DBF", nullptr},
                        Case{"OLD31.MDF", "Incompatible File Format"}, Case{"NONE.MDF", "File Not Found"}}) {
    SCOPED_TRACE(c.typed);
    // The merge entry is the second line of the menu, one Down from the top.
    tmux.keys("Down Enter");
    ASSERT_TRUE(tmux.shows("Append File : ")) << tmux.screen();
    tmux.text(c.typed);
    tmux.keys("Enter");
    if (c.shown) {
      ASSERT_TRUE(tmux.shows(c.shown)) << tmux.screen();
      // Any text in shown means that a message is waiting, and this Home is the key that dismisses
      // it.
      tmux.keys("Home");
    }
    ASSERT_TRUE(row_loses(10, "Append File : ")) << tmux.screen();
    ASSERT_TRUE(tmux.shows("Add A Single Record")) << tmux.screen();
    // Puts the bar back on the first line, so the single Down of the next round reaches the merge
    // entry again.
    tmux.keys("Home");
  }
  tmux.keys("Escape Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
  ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  rt::WorkArea table('A');
  table.open(rt::io::host_file_system(), folder.file("KELV.MDF"));
  // Current, Old One and Old Two make three. A placeholder left in place would make four, and so
  // would the refused Odd record.
  ASSERT_EQ(table.reccount(), 3u) << "the placeholder is gone";
  std::vector<std::string> files = comment_files();
  ASSERT_EQ(files.size(), 1u);
  // The text of the old field has moved to a file of its own, without the blanks at both ends and
  // closed by byte 26.
  EXPECT_EQ(read(files[0]), "from the old days\x1A");
}

}  // namespace
}  // namespace kelv::test
