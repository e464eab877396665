/*
 * Runs data::MAKEFILE, which makes a table and its indexes from a name typed at the terminal or
 * passed by pointer. Each typing test queues its keys before the call, because the name and the
 * overwrite answer are read while MAKEFILE runs. The outcome is then read from the app's state,
 * the screen, the tones and the files. The file system with the adjustable free room is shared by
 * the tests, so its room is set again before each one.
 */
#include "context/services.hpp"
#include "data/data.hpp"
#include "data_fixture.hpp"
#include "room_limited_fs.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

class MakeFile : public DataFilesTest {
 protected:
  // The base is constructed before any ordinary member, so fs has to be static to exist when it is
  // handed over. Being shared, it keeps the room the last test gave it, which is why SetUp resets
  // it.
  MakeFile() : DataFilesTest(fs) {}
  static inline RoomLimitedFs fs;
  void SetUp() override { fs.room = 1u << 30; }
  void type_name(const std::string& name) {
    t.terminal.type(name);
    t.terminal.type({rt::key::kEnter});
  }
  std::size_t records(const std::string& name) {
    rt::WorkArea area('D');
    area.open(rt::io::host_file_system(), t.file(name));
    return area.reccount();
  }
};

TEST_F(MakeFile, ATypedNameMakesAnOpenTableWithItsIndexes) {
  type_name("radio");
  data::MAKEFILE(app);

  EXPECT_TRUE(app.g.s_found);
  EXPECT_EQ(app.g.inuse, "radio.MDF");
  EXPECT_EQ(app.g.dbffile, "C:\\RADIO\\radio.MDF");
  // An index is named after the table plus a letter, from A at s_index[0] to F at s_index[5].
  EXPECT_EQ(app.g.s_index[0], "C:\\RADIO\\radioA.IDX");
  EXPECT_EQ(app.g.s_index[5], "C:\\RADIO\\radioF.IDX");
  EXPECT_TRUE(app.files.file_exists("RADIOF.IDX"));
  EXPECT_TRUE(row_shows(10, "Creating RADIO"));
  EXPECT_TRUE(row_shows(23, " Bytes")) << "the free space follows each index outside start-up";
  EXPECT_EQ(app.areas.area('A').reccount(), 1u);
  EXPECT_EQ(app.areas.selected(), 'A');
}

// Names that make nothing while a table is open; a name DOS cannot hold is refused with
// the low tone and a message saying why, the others quietly.
struct Refusal {
  const char* name;
  const char* says;  // "" for a quiet refusal
};
class MakeFileRefuses : public MakeFile, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MakeFileRefuses, TheName) {
  const Refusal r = GetParam();
  // Stands for an open table. With it false, the empty name would throw rt::ProgramEnd instead of
  // being refused quietly.
  app.g.s_found = true;
  type_name(r.name);
  data::MAKEFILE(app);
  EXPECT_TRUE(app.files.list("*.MDF").empty());
  EXPECT_EQ(app.g.inuse, "KELV.MDF");
  if (*r.says) {
    EXPECT_TRUE(was_shown(10, r.says));
    EXPECT_EQ(app.sound.tones(), (std::vector<rt::Tone>{{200, 3}}));
  } else {
    EXPECT_TRUE(app.sound.tones().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    MakeFile, MakeFileRefuses,
    ::testing::Values(Refusal{"kelv35", ""}, Refusal{"KeLv35x", ""}, Refusal{"", ""}, Refusal{"   ", ""},
                      Refusal{"a\\b", "A Name Cannot Hold The Character \\"},
                      Refusal{"a.b", "Type The Name Without A Dot Or Extension"},
                      Refusal{"a*b", "A Name Cannot Hold The Character *"},
                      Refusal{"my db", "A Name Cannot Hold A Blank"}, Refusal{"nul", "NUL Is A Device, Not A File"},
                      Refusal{"temp", "TEMP Is A Working File Of The Program"}));

TEST_F(MakeFile, AnEmptyNameWithNoTableOpenEndsTheProgram) {
  type_name("");
  EXPECT_THROW(data::MAKEFILE(app), rt::ProgramEnd);
}

TEST_F(MakeFile, UnderFourteenThousandBytesFreeIsADiskFull) {
  // One byte short makes nothing, while exactly 14000 is enough. The name is passed in, so no keys
  // are queued.
  fs.room = 13999;
  const std::string name = "KELV";
  data::MAKEFILE(app, &name);
  EXPECT_FALSE(exists("KELV.MDF"));
  EXPECT_FALSE(app.g.s_found);
  EXPECT_EQ(app.sound.tones().front(), (rt::Tone{200, 3}));

  fs.room = 14000;
  data::MAKEFILE(app, &name);
  EXPECT_TRUE(exists("KELV.MDF"));
}

TEST_F(MakeFile, OverwriteAnsweredWithThePresetKeepsTheOldFile) {
  write_table("RADIO.MDF", {{"POLICE", ""}, {"FIRE", ""}});
  app.g.s_found = true;
  type_name("RADIO");
  // Enter alone takes the preset answer, so both old records must survive.
  t.terminal.type({rt::key::kEnter});
  data::MAKEFILE(app);
  EXPECT_EQ(records("RADIO.MDF"), 2u);
  EXPECT_EQ(app.sound.tones().back(), (rt::Tone{200, 3}));
}

TEST_F(MakeFile, OverwriteAnsweredYesReplacesItWithAPlaceholder) {
  write_table("RADIO.MDF", {{"POLICE", ""}, {"FIRE", ""}});
  app.g.s_found = true;
  type_name("RADIO");
  t.terminal.type("Y");
  t.terminal.type({rt::key::kEnter});
  data::MAKEFILE(app);
  // The new table is left open in area A, so it is closed before records() opens the file in
  // another area.
  app.areas.close_all();
  EXPECT_EQ(records("RADIO.MDF"), 1u);
}

}  // namespace
}  // namespace kelv::test
