// The conversions of the conversion menu over typed answers: export, import, the
// reorganisation of columns, the overwrite question and failed writes.
#include <fstream>
#include <sstream>

#include "data/conversion.hpp"
#include "data/data.hpp"
#include "data_fixture.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::test {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

// Runs the export, the import and the column reorganisation as the menu would, with the terminal's
// keys queued before each call. A test puts its input files in the start folder, types the
// answers, calls the conversion with a shared ConversionFiles, and then compares the output file
// or the reopened table, the lines shown and the tones. The tests of refusals and failures also
// look for what must not be there: new files, temporaries, a key still bound. One fixture runs the
// same conversions over a file system that can fail a chosen write.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileConversion : public DataFilesTest {
 protected:
  // The file system is a parameter so that a derived fixture can put a failing one under the
  // program; the helpers below keep to the host's files and so are not touched by its faults.
  explicit FileConversion(rt::io::FileSystem& fs = rt::io::host_file_system()) : DataFilesTest(fs) {
    app.menu_state.fill_scrn = app.screen.save(3, 0, 21, 79);
    app.areas.select('D');
    app.modes.confirm = true;  // as start-up sets it
  }
  void write_text(const std::string& name, const std::string& bytes) {
    std::ofstream(t.file(name), std::ios::binary) << bytes;
  }
  std::string text(const std::string& name) { return read_file(t.file(name)); }
  // Types each answer followed by Enter.
  void answer(const std::vector<std::string>& answers) {
    // All keys are queued before the conversion starts, so the answers must stand in the order of
    // its questions. An empty string sends Enter alone.
    for (const std::string& a : answers) {
      t.terminal.type(a);
      t.terminal.type({kEnter});
    }
  }
  // The records of a table in the start folder: agency, frequency and version, trimmed.
  std::vector<std::string> records(const std::string& name) {
    // Reads through a work area of its own, so the areas of the program under test keep their
    // table and record.
    rt::WorkArea a('C');
    a.open(rt::io::host_file_system(), t.file(name), false);
    std::vector<std::string> out;
    for (a.go_top(); !a.eof(); a.skip())
      out.push_back(rt::rtrim(a.text(std::size_t(a.field_index("AGENCY_NAM")))) + "|" +
                    rt::rtrim(a.text(std::size_t(a.field_index("FREQUENCY")))) + "|" +
                    a.text(std::size_t(a.field_index("VERSION"))));
    return out;
  }
  data::ConversionFiles files;
};

TEST_F(FileConversion, ExportWritesEveryRecordDeletedOnesIncludedWithLeadingBlanksKept) {
  write_table("RADIO.MDF", {{"Fire Dept", ""}, {"  X", "FIRE"}, {"Gone", ""}});
  {
    // The block ends the work area before the export opens the same table.
    rt::WorkArea a('C');
    a.open(rt::io::host_file_system(), t.file("RADIO.MDF"));
    // Record 3 is "Gone"; its deletion mark must not keep it out of the export.
    a.go_to(3);
    a.delete_record();
  }
  answer({"radio", "out"});
  data::MDF_TO_SEQ(app, files);
  // Eight quoted columns a record, empty ones included. Trailing blanks of the fields are dropped,
  // while the two before the X stay.
  EXPECT_EQ(text("out.TXT"),
            "\"Fire Dept\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
            "\"  X\",\"\",\"\",\"\",\"\",\"\",\"FIRE\",\"\"\r\n"
            "\"Gone\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  // The name is kept as typed with the extension added, though the file on disk is RADIO.MDF.
  EXPECT_EQ(files.infile, "radio.MDF");
  EXPECT_TRUE(was_shown(10, "Converting radio.MDF To out.TXT"));
  EXPECT_FALSE(app.areas.area('D').is_open());
}

TEST_F(FileConversion, ImportFollowsTheReadingRulesAndStampsTheVersion) {
  // The lines in turn: quoted fields; bare fields split at the comma; a quoted comma that does not
  // split; an empty line, which becomes a blank record; 30 letters, cut to the 25 of the agency
  // field; and a 0x1A, which ends the input, so that "Not this" is never read.
  write_text("IN.TXT", "\"A\",\"B\"\r\nSmith, Jones\r\n\"Smith, Jones\"\r\n\r\n\"" + std::string(30, 'L') +
                           "\"\r\n\"Last\"\x1A\"Not this\"\r\n");
  answer({"in", "new"});
  data::SEQ_TO_MDF(app, files);
  EXPECT_EQ(records("new.MDF"), (std::vector<std::string>{"A|B|3.50", "Smith|Jones|3.50", "Smith, Jones||3.50",
                                                          "||3.50", std::string(25, 'L') + "||3.50", "Last||3.50"}));
  // Neither the part-written table nor the working file may outlive the import, and the import
  // builds no index.
  EXPECT_FALSE(exists("new.$$$"));
  EXPECT_FALSE(exists("TEMPLATE.MDF"));
  EXPECT_FALSE(exists("newA.IDX"));
}

TEST_F(FileConversion, EmptyNamesAndAMissingInputCancel) {
  answer({""});
  data::SEQ_TO_MDF(app, files);
  answer({"nothing", "out"});
  data::SEQ_TO_MDF(app, files);
  EXPECT_TRUE(was_shown(10, "Data File Not Found"));
  EXPECT_EQ(app.sound.tones().back(), (rt::Tone{200, 3}));
  EXPECT_FALSE(exists("out.MDF"));
}

TEST_F(FileConversion, TheOverwriteQuestionTakesOnlyAnUpperCaseAnswer) {
  write_table("RADIO.MDF", {{"Fire Dept", ""}});
  write_text("OUT.TXT", "old");
  // Enter keeps the offered N.
  answer({"radio", "out", ""});
  data::MDF_TO_SEQ(app, files);
  EXPECT_EQ(files.answer, "N");
  EXPECT_EQ(text("OUT.TXT"), "old");
  // The existing file is OUT.TXT and the answer was "out": the question finds the file whatever
  // the case and shows the name as typed.
  EXPECT_TRUE(was_shown(10, "Overwrite out.TXT ? (Y/N)"));
  // A lower-case y asks again with the low tone; Y replaces.
  answer({"radio", "OUT"});
  t.terminal.type({'y', kEnter, 'Y', kEnter});
  // The list of tones still holds those of the first run, so only the growth from here is counted.
  const std::size_t tones = app.sound.tones().size();
  data::MDF_TO_SEQ(app, files);
  EXPECT_EQ(app.sound.tones().size() - tones, 3u);  // two questions and the conversion's
  EXPECT_EQ(text("OUT.TXT"), "\"Fire Dept\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

struct ReorganizeCase {
  const char* what;
  std::string source;
  std::vector<int> positions;  // agency ... comments, then the number of fields
  std::string expected;
};

class Reorganize : public FileConversion, public ::testing::WithParamInterface<ReorganizeCase> {};

TEST_P(Reorganize, WritesTheEightColumnsInImportOrder) {
  const ReorganizeCase& c = GetParam();
  write_text("SRC.TXT", c.source);
  answer({"src", "dst"});
  // Each number says which source field goes into the next output column. With 2, 1, 3 the line
  // a,b,c,d,e starts "b","a","c"; the ninth number is no column but the count of fields.
  for (int p : c.positions) {
    t.terminal.type(std::to_string(p));
    t.terminal.type({kEnter});
  }
  t.terminal.type({rt::key::function_key(10)});
  data::REMAKE(app, files);
  EXPECT_EQ(text("dst.TXT"), c.expected);
  // The whole list is compared, so a further tone, such as that of a refusal, fails the test.
  EXPECT_EQ(app.sound.tones(), std::vector<rt::Tone>{(rt::Tone{2000, 0.3})}) << "one tone as the work starts";
  EXPECT_FALSE(exists("TEMPLATE.MDF"));
  EXPECT_FALSE(exists("temp.mdf"));
  EXPECT_FALSE(app.keyboard.is_bound(rt::key::function_key(10)));
  EXPECT_FALSE(app.screen.cursor_visible());
}

// Exactly fifty characters: with "yy" behind it the field has 52, and the last two must go.
const std::string k50 = std::string(50, 'x');

// The second case needs positions of two digits; the last asks for field 9 of a line with three
// and gets an empty column. The tests are named by index because the descriptions hold blanks,
// which a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reorganize,
    ::testing::Values(
        ReorganizeCase{"five fields, some repeated", "a,b,c,d,e\r\n", {2, 1, 3, 4, 5, 5, 5, 5, 5},
                       "\"b\",\"a\",\"c\",\"d\",\"e\",\"e\",\"e\",\"e\"\r\n"},
        ReorganizeCase{"columns 11 and 12 of twelve", "1,2,3,4,5,6,7,8,9,10,AG,FR\r\n", {11, 12, 1, 2, 3, 4, 5, 6, 12},
                       "\"AG\",\"FR\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n"},
        ReorganizeCase{"a field cut to 50", k50 + "yy,b\r\n", {1, 2, 2, 2, 2, 2, 2, 2, 2},
                       "\"" + k50 + "\",\"b\",\"b\",\"b\",\"b\",\"b\",\"b\",\"b\"\r\n"},
        ReorganizeCase{"a position beyond the fields is blank", "a,b,c\r\n", {1, 2, 9, 1, 1, 1, 1, 1, 2},
                       "\"a\",\"b\",\"\",\"a\",\"a\",\"a\",\"a\",\"a\"\r\n"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Esc leaves the dialogue also after a record screen has left the escape switch off.
TEST_F(FileConversion, ReorganizeRefusesAZeroAndEscLeavesTheKeysAsTheyWere) {
  write_text("SRC.TXT", "a\r\n");
  // Both settings are tried because the dialogue must put back the one it found, not a fixed one.
  for (const bool escape_before : {true, false}) {
    SCOPED_TRACE(escape_before);
    waited_on.clear();
    app.modes.escape = escape_before;
    answer({"src", "dst"});
    // No position has been typed, so F10 meets zeros and is refused; the dialogue stays open and
    // Esc then ends it.
    t.terminal.type({rt::key::function_key(10), kEsc});
    data::REMAKE(app, files);
    // Had F10 closed the dialogue, the Esc would still be waiting here.
    EXPECT_EQ(t.terminal.keys_left(), 0u);
    EXPECT_EQ(app.sound.tones().back(), (rt::Tone{200, 3}));
    EXPECT_TRUE(was_shown(7, "Enter The Position Of The Agency    : "));
    EXPECT_TRUE(was_shown(21, "Press F10 To Save, ESC To Abort"));
    EXPECT_FALSE(exists("dst.TXT"));
    EXPECT_FALSE(app.keyboard.is_bound(rt::key::function_key(10)));
    EXPECT_FALSE(app.screen.cursor_visible());
    EXPECT_EQ(app.modes.escape, escape_before);
  }
}

// No conversion writes over the table open in work area A, nor through a working file
// that is the open table, nor makes a table DOS could not name.
TEST_F(FileConversion, NothingIsWrittenOverTheOpenTableOrItsWorkingFiles) {
  write_text("IN.TXT", "\"A\",\"B\"\r\n");
  struct Case {
    const char* open;  // in work area A
    void (*run)(ctx::App&, data::ConversionFiles&);
    std::vector<std::string> answers;
    const char* says;
  };
  // The first case types "kelv" while KELV.MDF is open: the comparison must ignore case. In the
  // second and third the output name is harmless, but the conversion's own working file is the
  // open table.
  for (const Case& c : {Case{"KELV.MDF", data::SEQ_TO_MDF, {"in", "kelv"}, "KELV.MDF Is The Database In Use"},
                        Case{"TEMPLATE.MDF", data::SEQ_TO_MDF, {"in", "new"}, "TEMPLATE.MDF Is The Database In Use"},
                        Case{"TEMP.MDF", data::REMAKE, {"in", "out"}, "TEMP.MDF Is The Database In Use"},
                        Case{"KELV.MDF", data::SEQ_TO_MDF, {"in", "temp"}, "TEMP Is A Working File Of The Program"},
                        Case{"KELV.MDF", data::SEQ_TO_MDF, {"in", "a.b"}, "Type The Name Without A Dot Or Extension"}}) {
    SCOPED_TRACE(c.says);
    waited_on.clear();
    write_table(c.open, {{"Kept", ""}});
    app.areas.area('A').open(app.fs, t.file(c.open));
    answer(c.answers);
    // Fresh for each case, so no answer of the one before is carried over.
    data::ConversionFiles asked;
    c.run(app, asked);
    EXPECT_EQ(t.terminal.keys_left(), 0u) << "no overwrite question";
    EXPECT_TRUE(was_shown(10, c.says));
    EXPECT_EQ(app.sound.tones().back(), (rt::Tone{200, 3}));
    // Closed before the table is read back through another work area.
    app.areas.area('A').close();
    EXPECT_EQ(records(c.open), std::vector<std::string>{"Kept||3.50"});
    for (const char* never : {"new.MDF", "out.TXT", "temp.MDF", "a.b.MDF"}) EXPECT_FALSE(exists(never)) << never;
  }
}

// The same program over a file system that fails a write when told.
class FailedConversion : public FileConversion {
 protected:
  FailedConversion() : FileConversion(faulty) {}
  // Static because the base class constructor receives it before any member of this class would
  // exist. It is therefore shared by the tests of the class, and its count of writes runs on.
  static inline rt::io::FaultInjectingFileSystem faulty{rt::io::host_file_system()};
};

TEST_F(FailedConversion, AWriteFailingAnywhereLeavesTheOldFileAndNoPartBehind) {
  write_text("IN.TXT", "\"A\",\"B\"\r\n\"C\",\"D\"\r\n");
  write_table("IN2.MDF", {{"New", ""}});
  struct Step {
    void (*run)(ctx::App&, data::ConversionFiles&);
    std::vector<std::string> answers;
    const char* output;
  };
  for (const Step& step : {Step{data::SEQ_TO_MDF, {"in", "old", "Y"}, "OLD.MDF"},
                           Step{data::MDF_TO_SEQ, {"in2", "old", "Y"}, "OLD.TXT"}}) {
    // Every write in turn fails, until the conversion gets through.
    for (std::uint64_t n = 1;; ++n) {
      // Ends the test if the conversion never gets through, where the loop would otherwise run for
      // ever.
      ASSERT_LT(n, 200u) << step.output;
      // Put back in each round: the third answer, Y, is for the overwrite question, which needs an
      // existing file.
      write_text(step.output, "old bytes");
      answer(step.answers);
      // The number is counted from the file system's first write, not from this round: after 12
      // writes, n = 3 makes the 15th fail.
      faulty.fail_write(faulty.writes() + n);
      bool failed = false;
      try {
        step.run(app, files);
      } catch (const rt::Error&) {
        failed = true;
      }
      faulty.fail_write(0);
      // A key left over would be taken as an answer in the next round, so the test stops here.
      ASSERT_EQ(t.terminal.keys_left(), 0u);
      // The first round without an error means that n lies beyond the conversion's last write, so
      // every write has had its turn.
      if (!failed) break;
      EXPECT_EQ(text(step.output), "old bytes") << step.output << " write " << n;
      for (const char* part : {"old.$$$", "OLD.TXT.$$$", "TEMPLATE.MDF"}) EXPECT_FALSE(exists(part)) << part;
    }
    EXPECT_NE(text(step.output), "old bytes") << step.output;
  }
}

}  // namespace
}  // namespace kelv::test
