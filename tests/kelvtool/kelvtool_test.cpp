// kelvtool as a user runs it: the real program on real files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tables/frequency_layout.hpp"
#include "runtime/table/work_area.hpp"
#include "support/temp_dir.hpp"

namespace kelv {
namespace {

// Runs the kelvtool program through the shell on small tables and text files made in a temporary
// folder, then checks its exit status, its two output streams and the files it leaves. Most tests
// build a table with make_table, which writes no indexes, so those that need indexes run reindex
// first. Results are read back through a work area, as raw bytes or with another kelvtool command.
// Each run overwrites out and err, so they have to be checked before the next one.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Kelvtool : public ::testing::Test {
 protected:
  // Runs kelvtool with the arguments in the test's folder (after `shell`, a shell command
  // such as a ulimit); keeps stdout and stderr, returns the exit status.
  int run(const std::string& args, const std::string& shell = "") {
    // A failed cd ends with 99 instead of running kelvtool in some other folder. A shell prefix
    // that ends in & is followed by a space, because "& ;" is a syntax error in the shell.
    const std::string command = "cd " + dir.path().string() + " || exit 99; " + shell + (shell.empty() ? "" : shell.back() == '&' ? " " : "; ") +
                                "timeout 60 " + std::string(KELV_PROGRAM_DIR) + "/kelvtool " + args + " >" +
                                dir.file("stdout") + " 2>" + dir.file("stderr");
    const int status = std::system(command.c_str());
    out = bytes_of(dir.file("stdout"));
    err = bytes_of(dir.file("stderr"));
    // A signal that ends the shell gives -1, and a run stopped by timeout gives 124, so neither
    // passes for one of kelvtool's own statuses 0, 1 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
  }
  // Drops the padding on the right but keeps leading spaces, so a blank field reads as an empty
  // string.
  std::string field(rt::WorkArea& area, std::string_view name) {
    std::string s(area.raw(static_cast<std::size_t>(area.field_index(name))));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // A frequency table with these (agency, frequency, deleted) records.
  void make_table(const std::string& name, const std::vector<std::tuple<std::string, std::string, bool>>& rows) {
    rt::WorkArea area('A');
    area.create(rt::io::host_file_system(), dir.file(name), data::frequency_fields());
    for (const auto& [agency, frequency, deleted] : rows) {
      area.append_blank();
      area.replace(1, agency);
      area.replace(2, frequency);
      // This marks the record and leaves it in the table: it keeps its number and still counts in
      // reccount until a pack.
      if (deleted) area.delete_record();
    }
  }
  test::TempDir dir;
  std::string out, err;
};

TEST_F(Kelvtool, ImportFollowsTheReadingRules) {
  write("IN.TXT",
        "\"A\",\"B\"\r\n" +
        std::string("\"") + std::string(30, 'x') + "\",\"154.430\"\r\n"
        "Smith, Jones\r\n"
        "\"Smith, Jones\"\r\n"
        "\"a\",\"f\",\"cs\",\"city\",\"county\",\"NY\",\"grp\",\"door comment\",\"ninth\"\r\n"
        "last\r\n\x1a");
  // The text holds six lines and then a 0x1A byte, which ends the input and must not turn into a
  // seventh record.
  ASSERT_EQ(run("import " + dir.file("IN.TXT") + " " + dir.file("NEW.MDF")), 0) << err;
  rt::WorkArea area('D');
  area.open(rt::io::host_file_system(), dir.file("NEW.MDF"));
  ASSERT_EQ(area.reccount(), 6u);
  EXPECT_EQ(field(area, "AGENCY_NAM"), "A");
  EXPECT_EQ(field(area, "FREQUENCY"), "B");
  // Fields that the line has no value for stay blank.
  EXPECT_EQ(field(area, "CALLSIGN") + field(area, "DOORCOMM") + field(area, "FREQ_NUM"), "");
  EXPECT_FALSE(area.logical(static_cast<std::size_t>(area.field_index("PRINT"))));
  EXPECT_EQ(field(area, "VERSION"), "3.50");
  area.skip();
  // The 30 characters are cut to the 25 that AGENCY_NAM holds.
  EXPECT_EQ(field(area, "AGENCY_NAM"), std::string(25, 'x'));
  area.skip();
  // Without quotes the comma separates two values, and the space after it is dropped.
  EXPECT_EQ(field(area, "AGENCY_NAM") + "/" + field(area, "FREQUENCY"), "Smith/Jones");
  area.skip();
  // Inside quotes the comma belongs to the value, so the second field stays empty.
  EXPECT_EQ(field(area, "AGENCY_NAM") + "/" + field(area, "FREQUENCY"), "Smith, Jones/");
  area.skip();
  // The line has nine values for eight fields; the eighth stays in DOORCOMM and the ninth does not
  // replace it.
  EXPECT_EQ(field(area, "STATE") + "/" + field(area, "GROUP") + "/" + field(area, "DOORCOMM"),
            "NY/grp/door comment");
  area.go_bottom();
  EXPECT_EQ(field(area, "AGENCY_NAM"), "last");
  EXPECT_EQ(field(area, "VERSION"), "3.50");
}

TEST_F(Kelvtool, ExportWritesEveryRecordAndRoundTrips) {
  // Record 2 is marked deleted and its agency starts with two spaces; the export has to keep both
  // the record and the spaces.
  make_table("T.MDF", {{"Fire Dept", "154.430", false}, {"  X", "", true}, {"", "1000.000", false}});
  ASSERT_EQ(run("export " + dir.file("T.MDF") + " " + dir.file("OUT.TXT")), 0) << err;
  const std::string text =
      "\"Fire Dept\",\"154.430\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
      "\"  X\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
      "\"\",\"1000.000\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  EXPECT_EQ(bytes_of(dir.file("OUT.TXT")), text);
  // The text has no place for the deletion mark, so record 2 comes back as a live record. The
  // second export still matches, since it writes live and deleted records alike.
  ASSERT_EQ(run("import " + dir.file("OUT.TXT") + " " + dir.file("BACK.MDF")), 0) << err;
  ASSERT_EQ(run("export " + dir.file("BACK.MDF") + " " + dir.file("BACK.TXT")), 0) << err;
  EXPECT_EQ(bytes_of(dir.file("BACK.TXT")), text);
}

TEST_F(Kelvtool, PackLeftAlignsFrequenciesAndRemovesDeletedRecords) {
  make_table("T.MDF", {{"a", "  154.250", false}, {"b", "1", true}, {"c", " 33.1", false}});
  ASSERT_EQ(run("pack " + dir.file("T.MDF")), 0) << err;
  rt::WorkArea area('A');
  area.open(rt::io::host_file_system(), dir.file("T.MDF"));
  ASSERT_EQ(area.reccount(), 2u);
  // Field 2 is ten wide: the two leading spaces of "  154.250" go, and three spaces on the right
  // fill it up.
  EXPECT_EQ(std::string(area.raw(2)), "154.250   ");
  area.skip();
  EXPECT_EQ(field(area, "AGENCY_NAM") + "/" + std::string(area.raw(2)), "c/33.1      ");
}

TEST_F(Kelvtool, PackOfEmptiedAndSingleRecordTables) {
  // Both records are deleted, so the pack has nothing to keep and leaves one blank, undeleted
  // record instead of an empty table.
  make_table("ALL.MDF", {{"a", " 1", true}, {"b", " 2", true}});
  ASSERT_EQ(run("pack " + dir.file("ALL.MDF")), 0) << err;
  rt::WorkArea area('A');
  area.open(rt::io::host_file_system(), dir.file("ALL.MDF"));
  ASSERT_EQ(area.reccount(), 1u);  // the placeholder
  EXPECT_EQ(field(area, "AGENCY_NAM") + field(area, "FREQUENCY"), "");
  EXPECT_EQ(field(area, "VERSION"), "3.50");
  EXPECT_FALSE(area.deleted());

  // A table with a single record is left as it is: the record stays although it is deleted, and
  // its frequency keeps the leading space.
  make_table("ONE.MDF", {{"a", " 1", true}});
  ASSERT_EQ(run("pack " + dir.file("ONE.MDF")), 0) << err;
  area.open(rt::io::host_file_system(), dir.file("ONE.MDF"));
  ASSERT_EQ(area.reccount(), 1u);
  EXPECT_TRUE(area.deleted());
  EXPECT_EQ(std::string(area.raw(2)).substr(0, 2), " 1");  // untouched
}

TEST_F(Kelvtool, InfoListsFieldsAndCounts) {
  make_table("T.MDF", {{"a", "1", false}, {"b", "2", true}});
  ASSERT_EQ(run("info " + dir.file("T.MDF")), 0) << err;
  // A field line is 20 characters with its line feed, so 41 characters are two whole lines and the
  // F that begins the third field's name.
  EXPECT_EQ(out.substr(0, 41), "FREQ_NUM   C   3  0\nAGENCY_NAM C  25  0\nF");
  EXPECT_NE(out.find("PRINT      L   1  0\n"), std::string::npos);
  // Each of the two closing lines is 10 characters long. The record count includes the deleted
  // record.
  EXPECT_EQ(out.substr(out.size() - 20), "records 2\ndeleted 1\n");
}

TEST_F(Kelvtool, ErrorsGoToStderrWithANonZeroExit) {
  EXPECT_EQ(run("info " + dir.file("NONE.MDF")), 1);
  EXPECT_NE(err.find("NONE.MDF"), std::string::npos);
  EXPECT_EQ(out, "");
  // Opening this file succeeds, so the failure has to come from reading it as a table.
  write("BAD.MDF", "not a table at all, just text");
  EXPECT_EQ(run("export " + dir.file("BAD.MDF") + " " + dir.file("X.TXT")), 1);
  EXPECT_NE(err.find("not a table"), std::string::npos);
  EXPECT_EQ(run("import " + dir.file("NONE.TXT") + " " + dir.file("X.MDF")), 1);
  // The missing input must be noticed before the new table is made, or an empty X.MDF would be
  // left behind.
  EXPECT_FALSE(rt::io::host_file_system().exists(dir.file("X.MDF")));
  // Status 2 is for a wrong command line, while 1 is for a command that was understood and failed.
  EXPECT_EQ(run("frobnicate"), 2);
  EXPECT_NE(err.find("usage"), std::string::npos);
}

// Tests refer to these rows by record number, 1 to 4. Records 1 and 3 share an agency and 1 and 2
// a frequency, so the results show how ties are ordered; record 3 is deleted.
const std::vector<std::tuple<std::string, std::string, bool>> kIndexedRows = {
    {"FIRE", "154.190", false}, {"AMB", "154.190", false}, {"FIRE", "153.830", true}, {"POL", "155.010", false}};

TEST_F(Kelvtool, ReindexWritesTheSixIndexFilesThatCheckAccepts) {
  make_table("T.MDF", kIndexedRows);
  // No index files exist yet, and check counts that as a failure and names them.
  EXPECT_EQ(run("check " + dir.file("T.MDF")), 1);
  EXPECT_NE(out.find("TA.IDX"), std::string::npos);
  EXPECT_NE(out.find("TF.IDX"), std::string::npos);
  ASSERT_EQ(run("reindex " + dir.file("T.MDF")), 0) << err;
  // The six names are the table's name without its extension plus a letter, TA.IDX to TF.IDX.
  for (char letter = 'A'; letter <= 'F'; ++letter)
    EXPECT_TRUE(rt::io::host_file_system().exists(dir.file(std::string("T") + letter + ".IDX"))) << letter;
  EXPECT_EQ(run("check " + dir.file("T.MDF")), 0) << out;
  EXPECT_EQ(out, "");
}

TEST_F(Kelvtool, SeekListsTheRecordsWhoseKeyBeginsWithTheText) {
  make_table("T.MDF", kIndexedRows);
  ASSERT_EQ(run("reindex " + dir.file("T.MDF")), 0) << err;
  // Order 1 puts record 3 before 1 because both are FIRE and 153.830 sorts before 154.190. An
  // empty text begins every key, so '' lists the whole table in the chosen order. A search that
  // finds nothing, such as fire in small letters, still exits with 0.
  const std::pair<std::string, std::string> cases[] = {
      {"1 FIRE", "3\n1\n"},    // deleted records are found too
      {"2 154.19", "2\n1\n"},  // frequency, then agency: AMB before FIRE
      {"2 ''", "3\n2\n1\n4\n"},
      {"1 fire", ""},
      {"6 ''", "1\n2\n3\n4\n"},
  };
  for (const auto& [args, expect] : cases) {
    ASSERT_EQ(run("seek " + dir.file("T.MDF") + " " + args), 0) << args << err;
    EXPECT_EQ(out, expect) << args;
  }
  // There are six orders, so 7 counts as a wrong command line and not as an empty result.
  EXPECT_EQ(run("seek " + dir.file("T.MDF") + " 7 FIRE"), 2);
}

TEST_F(Kelvtool, QueryListsThePassingRecordsInOrderOne) {
  make_table("T.MDF", kIndexedRows);
  // All four frequencies begin with 15 and <> drops POL, record 4. Order one then lists AMB,
  // record 2, before the two FIRE records, 3 and 1.
  ASSERT_EQ(run("query " + dir.file("T.MDF") + " 'frequency=\"15\" .and. agency_nam<>\"POL\"'"), 0) << err;
  EXPECT_EQ(out, "2\n3\n1\n");
  // The $ operator looks for IR anywhere in the agency, which fits both FIRE records; the
  // frequency test leaves record 1.
  ASSERT_EQ(run("query " + dir.file("T.MDF") + " 'frequency=\"154\" .and. \"IR\"$agency_nam'"), 0) << err;
  EXPECT_EQ(out, "1\n");
  // The quote is never closed, so the filter cannot be parsed: status 1, as the command line
  // itself is in order.
  EXPECT_EQ(run("query " + dir.file("T.MDF") + " 'frequency=\"'"), 1);
  EXPECT_NE(err.find("kelvtool: "), std::string::npos);
}

TEST_F(Kelvtool, CheckFindsChangedTablesAndDamagedIndexes) {
  make_table("T.MDF", kIndexedRows);
  ASSERT_EQ(run("reindex " + dir.file("T.MDF")), 0) << err;
  {
    rt::WorkArea area('A');  // a writer that does not keep the indexes
    area.open(rt::io::host_file_system(), dir.file("T.MDF"));
    area.replace(1, "ZED");
  }
  EXPECT_EQ(run("check " + dir.file("T.MDF")), 1);
  // One changed field gives six lines, one for each index file.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
  ASSERT_EQ(run("reindex " + dir.file("T.MDF")), 0) << err;
  std::string bytes = bytes_of(dir.file("TC.IDX"));
  // Flips a single bit near the end, so the file keeps its size and the damage shows only in its
  // content.
  bytes[bytes.size() - 100] ^= 1;
  write("TC.IDX", bytes);
  EXPECT_EQ(run("check " + dir.file("T.MDF")), 1);
  // ".IDX" starts two characters into "TC.IDX", so the two sides agree when the last index named
  // is the first mention of TC. If no index is named, both searches give npos and the check fails.
  EXPECT_EQ(out.find("TC.IDX"), out.rfind(".IDX") - 2) << out;  // only TC is named
}

TEST_F(Kelvtool, PackRebuildsTheIndexes) {
  make_table("T.MDF", kIndexedRows);
  ASSERT_EQ(run("reindex " + dir.file("T.MDF")), 0) << err;
  ASSERT_EQ(run("pack " + dir.file("T.MDF")), 0) << err;
  // Removing record 3 moves POL from record 4 to 3, so indexes kept from before the pack would
  // point to wrong records.
  EXPECT_EQ(run("check " + dir.file("T.MDF")), 0) << out;
  ASSERT_EQ(run("seek " + dir.file("T.MDF") + " 1 FIRE"), 0) << err;
  EXPECT_EQ(out, "1\n");  // the deleted FIRE is gone
}

TEST_F(Kelvtool, HelpListsEveryCommandOnStandardOutput) {
  for (const char* word : {"--help", "-h", "help"}) {
    ASSERT_EQ(run(word), 0) << word;
    EXPECT_EQ(err, "") << word;
    // The line feed and two spaces in front tie the match to the start of a help line, so "import"
    // is not satisfied by "chirp-import".
    for (const char* command : {"import", "export", "pack", "info", "reindex", "seek", "query", "check"})
      EXPECT_NE(out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  }
}

// Three frequency records as a text file.
const std::string kThreeLines = "\"A\",\"1\"\r\n\"B\",\"2\"\r\n\"C\",\"3\"\r\n";

TEST_F(Kelvtool, ImportOntoAnExistingTableNeedsForceAndReplacesItOnlyWhenComplete) {
  make_table("T.MDF", kIndexedRows);
  const std::string old_table = bytes_of(dir.file("T.MDF"));
  write("IN.TXT", kThreeLines);
  EXPECT_EQ(run("import IN.TXT T.MDF"), 1);
  EXPECT_NE(err.find("--force"), std::string::npos) << err;
  EXPECT_EQ(bytes_of(dir.file("T.MDF")), old_table);

  // A file size limit stops the new table half-way: the old one stays, with no debris,
  // and the message names the table, not the file it was being built in.
  std::string big;
  // 3000 records with at least 38 bytes of fields need over 114,000 bytes, more than 64 blocks
  // hold even at 1024 bytes a block.
  for (int i = 0; i < 3000; ++i) big += "\"AGENCY " + std::to_string(i) + "\",\"154.430\"\r\n";
  write("BIG.TXT", big);
  // The limit applies to this run's shell and its children, not to the test process. Going over it
  // raises SIGXFSZ, which kills a program by default, so status 1 means that kelvtool carried on
  // and reported the failed write itself.
  EXPECT_EQ(run("import --force BIG.TXT T.MDF", "ulimit -f 64"), 1);
  EXPECT_NE(err.find("T.MDF"), std::string::npos) << err;
  EXPECT_EQ(err.find("$$$"), std::string::npos) << err;
  EXPECT_EQ(bytes_of(dir.file("T.MDF")), old_table);
  EXPECT_FALSE(std::filesystem::exists(dir.file("T.MDF.$$$")));

  // The same command without the limit goes through and leaves the three new records in place of
  // the old four.
  ASSERT_EQ(run("import --force IN.TXT T.MDF"), 0) << err;
  EXPECT_EQ(run("info T.MDF"), 0);
  EXPECT_NE(out.find("records 3\n"), std::string::npos) << out;
}

TEST_F(Kelvtool, AFailedReindexLeavesNoTemporaryFiles) {
  std::vector<std::tuple<std::string, std::string, bool>> rows;
  // Enough records for an index to outgrow the limit set below, so the reindex fails while it is
  // writing.
  for (int i = 0; i < 3000; ++i) rows.emplace_back("AGENCY " + std::to_string(i), std::to_string(i), false);
  make_table("T.MDF", rows);
  EXPECT_EQ(run("reindex T.MDF", "ulimit -f 64"), 1);
  EXPECT_EQ(err.find("$$$"), std::string::npos) << err;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().find("$$$"), std::string::npos) << entry.path();
}

TEST_F(Kelvtool, TheSameFileInAndOutIsRefused) {
  make_table("T.MDF", kIndexedRows);
  const std::string table = bytes_of(dir.file("T.MDF"));
  write("X.TXT", kThreeLines);
  // The link gives the table a second name, so comparing the two names as text would not notice
  // that input and output are one file.
  std::filesystem::create_symlink(dir.file("T.MDF"), dir.file("LINK.MDF"));
  // The import is tried with --force too, since without it the existing output would be reason
  // enough to refuse.
  for (const char* args : {"export T.MDF T.MDF", "export T.MDF LINK.MDF", "import X.TXT X.TXT",
                           "import --force X.TXT X.TXT"}) {
    EXPECT_EQ(run(args), 1) << args;
    EXPECT_NE(err, "") << args;
  }
  EXPECT_EQ(bytes_of(dir.file("T.MDF")), table);
  EXPECT_EQ(bytes_of(dir.file("X.TXT")), kThreeLines);
}

TEST_F(Kelvtool, ReplacingWritesFollowLinksAndWriteDevicesInPlace) {
  make_table("REAL.MDF", {{"a", "1", false}, {"b", "2", true}});
  std::filesystem::create_symlink(dir.file("REAL.MDF"), dir.file("T.MDF"));
  ASSERT_EQ(run("pack T.MDF"), 0) << err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("T.MDF")));
  // Asked of the real file: had the pack replaced the link instead of its target, REAL.MDF would
  // still hold two records.
  ASSERT_EQ(run("info REAL.MDF"), 0) << err;
  EXPECT_NE(out.find("records 1\n"), std::string::npos) << out;

  // OUT.TXT does not exist yet, so the export has to create the file that the link points to.
  std::filesystem::create_symlink(dir.file("OUT.TXT"), dir.file("LINK.TXT"));
  ASSERT_EQ(run("export T.MDF LINK.TXT"), 0) << err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.TXT")));
  EXPECT_EQ(bytes_of(dir.file("OUT.TXT")), "\"a\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");

  // A FIFO takes the text as it is written; it is never replaced by a file. Its reader is
  // open before kelvtool starts, and the text (far less than a pipe holds) is all there
  // once kelvtool ended.
  ASSERT_EQ(::mkfifo(dir.file("PIPE").c_str(), 0600), 0);
  // O_NONBLOCK lets this open return although nobody writes yet. Without a reader in place,
  // kelvtool's own open of the FIFO for writing would block until the timeout.
  const int reader = ::open(dir.file("PIPE").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(run("export T.MDF PIPE"), 0) << err;
  std::string from_pipe;
  char buf[4096];
  // kelvtool has ended and no writer is left, so read gives 0 once the pipe is empty and the loop
  // stops.
  for (ssize_t got; (got = ::read(reader, buf, sizeof buf)) > 0;) from_pipe.append(buf, std::size_t(got));
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("PIPE")));
  EXPECT_EQ(from_pipe, bytes_of(dir.file("OUT.TXT")));
}

TEST_F(Kelvtool, ATableThatIsNotARegularFileIsAnOpenErrorAtOnce) {
  // A plain open of a FIFO for reading waits for a writer, so the kind of file has to be checked
  // first; a command that hung would end with 124 instead of 1.
  ASSERT_EQ(::mkfifo(dir.file("PIPE.MDF").c_str(), 0600), 0);
  for (const char* command : {"info", "pack", "check"}) {
    EXPECT_EQ(run(std::string(command) + " PIPE.MDF"), 1) << command;
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << command << err;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("PIPE.MDF")));
}

TEST_F(Kelvtool, ExpressionsTooDeepOrTooLongAreErrorsNotCrashes) {
  make_table("T.MDF", kIndexedRows);
  std::string sum = "1";
  // Gives 120,001 characters, below the 131,072 bytes that Linux allows for one argument, so the
  // text reaches kelvtool and is refused there. The shell reads it from a file, which keeps the
  // command line short.
  for (int i = 0; i < 60000; ++i) sum += "+1";
  write("SUM", sum);
  // 3000 open brackets fit the length limit and fail on depth. With 10,078 the message is about
  // length, so that limit applies before the nesting is followed.
  const std::pair<std::string, std::string> cases[] = {
      {"\"$(head -c 3000 /dev/zero | tr '\\0' '(')\"", "nested too deeply"},
      {"\"$(head -c 10078 /dev/zero | tr '\\0' '(')\"", "longer than"},
      {"\"$(cat SUM)\"", "longer than"},
  };
  for (const auto& [filter, said] : cases) {
    EXPECT_EQ(run("query T.MDF " + filter), 1) << said;
    EXPECT_NE(err.find(said), std::string::npos) << err.substr(0, 200);
  }
}

TEST_F(Kelvtool, ExportWarnsOfRecordsTheTextFormatCannotCarry) {
  // Records 2, 4 and 5 hold a double quote, a carriage return and a 0x1A byte, which in the text
  // close a value, end a line and end the input.
  make_table("T.MDF", {{"plain", "1", false}, {"say \"hi\"", "2", false}, {"ok", "3", false},
                       {"line\rbreak", "4", false}, {"end\x1a", "5", false}});
  ASSERT_EQ(run("export T.MDF OUT.TXT"), 0) << err;
  // The records are still written and the status stays 0; the warning gives their count and then
  // their numbers.
  EXPECT_NE(err.find("3 records"), std::string::npos) << err;
  EXPECT_NE(err.find(": 2 4 5\n"), std::string::npos) << err;
  ASSERT_EQ(run("export T.MDF OUT.TXT", ""), 0);
  make_table("CLEAN.MDF", {{"plain", "1", false}});
  ASSERT_EQ(run("export CLEAN.MDF OUT.TXT"), 0) << err;
  EXPECT_EQ(err, "");
}

TEST_F(Kelvtool, ATextFileWithoutCarriageReturnsEndsItsLinesAtLineFeeds) {
  // The empty line between B and C counts as a record with blank fields, hence four records and
  // the double slash in the text compared below.
  write("UNIX.TXT", "\"A\",\"1\"\n\"B\",\"2\"\n\n\"C\",\"3\"\n");
  ASSERT_EQ(run("import UNIX.TXT T.MDF"), 0) << err;
  EXPECT_NE(err.find("line feeds"), std::string::npos) << err;
  rt::WorkArea area('A');
  area.open(rt::io::host_file_system(), dir.file("T.MDF"));
  ASSERT_EQ(area.reccount(), 4u);
  std::string seen;
  for (area.go_top(); !area.eof(); area.skip()) seen += field(area, "AGENCY_NAM") + field(area, "FREQUENCY") + "/";
  EXPECT_EQ(seen, "A1/B2//C3/");
}

// The exchange formats with "-": each export piped into its import keeps the records.
TEST_F(Kelvtool, EveryExportAndImportTakesStandardStreams) {
  make_table("T.MDF", {{"Fire", "154.430", false}, {"Police", "155.010", false}, {"Gone", "155.5", true}});
  const std::string tool = std::string(KELV_PROGRAM_DIR) + "/kelvtool";
  // The empty name stands for the plain export and import commands, which have no format prefix.
  for (const char* format : {"chirp", "gqrx", "sdrpp", ""}) {
    const std::string name = format;
    const std::string writer = name.empty() ? "export" : name + "-export";
    const std::string reader = name.empty() ? "import" : name + "-import";
    // The import refuses an existing table, so the one from the last round has to go. In the first
    // round there is none, and remove then just returns false.
    std::filesystem::remove(dir.file("NEW.MDF"));
    // run puts the program's path in front of the writer only, so the reader is given its own. The
    // redirections at the end apply to the reader, and its status is the one the pipeline returns.
    ASSERT_EQ(run(writer + " T.MDF - 2>/dev/null | " + tool + " " + reader + " - NEW.MDF"), 0) << name << ": " << err;
    ASSERT_EQ(run("query NEW.MDF 'agency_nam = \"Fire\" .and. frequency = \"154.430\"'"), 0) << name << err;
    EXPECT_EQ(out, "1\n") << name;
    ASSERT_EQ(run("query NEW.MDF 'agency_nam = \"Police\"'"), 0) << name << err;
    EXPECT_EQ(out, "2\n") << name;
  }
}

TEST_F(Kelvtool, EveryImportRefusesAnExistingTableUnlessForced) {
  make_table("T.MDF", kIndexedRows);
  const std::string old_table = bytes_of(dir.file("T.MDF"));
  // Each of the three inputs holds one station, so a table replaced by it has one record where
  // kIndexedRows has four.
  write("IN.CSV", "Location,Name,Frequency\r\n1,A,146.520\r\n");
  write("IN.BOOK", "\n146520000; A; Narrow FM; 10000; Untagged\n");
  write("IN.JSON", "{\"bookmarks\": {\"A\": {\"frequency\": 146520000, \"bandwidth\": 12500, \"mode\": 0}}}");
  for (const std::string args : {"chirp-import IN.CSV", "gqrx-import IN.BOOK", "sdrpp-import IN.JSON"}) {
    EXPECT_EQ(run(args + " T.MDF"), 1) << args;
    EXPECT_EQ(err, "kelvtool: T.MDF exists (--force replaces it)\n") << args;
    EXPECT_EQ(bytes_of(dir.file("T.MDF")), old_table) << args;
    const std::string command = args.substr(0, args.find(' '));
    // Splits the text at its first space to put --force between command and file, as in
    // "chirp-import --force IN.CSV T.MDF".
    ASSERT_EQ(run(command + " --force" + args.substr(args.find(' ')) + " T.MDF"), 0) << args << ": " << err;
    ASSERT_EQ(run("info T.MDF"), 0);
    EXPECT_NE(out.find("records 1\n"), std::string::npos) << args << ": " << out;
    // Puts the four records back, as the next round again expects the refused import to leave the
    // bytes of old_table.
    make_table("T.MDF", kIndexedRows);
  }
}

TEST_F(Kelvtool, ExchangeWarningsReachTheTerminalAsUtf8) {
  // The a after \x82 is written as \x61, because a hex escape takes in every hex digit that
  // follows and "\x82a" would be read as one number.
  write("PL.CSV", "Location,Name,Frequency,Comment\r\n1,Gda\xC5\x84sk,145.500,Wywo\xC5\x82\x61nie\r\n");
  ASSERT_EQ(run("chirp-import PL.CSV PL.MDF"), 0) << err;
  EXPECT_EQ(err,
            "kelvtool: line 2: U+0144 (\xC5\x84) has no code page 437 form, written as ?\n"
            "kelvtool: line 2: U+0142 (\xC5\x82) has no code page 437 form, written as ?\n");
  // Byte 0x82 is é in code page 437, so the name has to be converted for the message as well as
  // for the exported text.
  make_table("E.MDF", {{"Caf\x82; Bar", "146.520", false}});
  ASSERT_EQ(run("gqrx-export E.MDF -"), 0) << err;
  // The semicolon separates the columns of this format, so the one in the name becomes a comma.
  // The message shows the name as it was before the change.
  EXPECT_EQ(err, "kelvtool: record 1: \";\" written as \",\" in Caf\xC3\xA9; Bar\n");
  EXPECT_NE(out.find("Caf\xC3\xA9, Bar"), std::string::npos) << out;
}

TEST_F(Kelvtool, MessagesNameWhatIsWrongInTheUsersTerms) {
  ASSERT_EQ(run("info NOPE.MDF"), 1);
  EXPECT_EQ(err, "kelvtool: no such table: NOPE.MDF\n");
  {
    // A valid table with different fields: it opens without trouble, so the refusal has to come
    // from comparing its layout. The block ends the work area before kelvtool runs.
    rt::WorkArea other('A');
    other.create(rt::io::host_file_system(), dir.file("OTHER.DBF"), {{"NAME", rt::FieldType::Character, 10, 0}});
    other.append_blank();
  }
  for (const char* args : {"info OTHER.DBF", "export OTHER.DBF O.TXT", "pack OTHER.DBF", "reindex OTHER.DBF",
                           "seek OTHER.DBF 1 A", "query OTHER.DBF .T.", "check OTHER.DBF"}) {
    EXPECT_EQ(run(args), 1) << args;
    EXPECT_NE(err.find("not a frequency table"), std::string::npos) << args << ": " << err;
  }
  // The layout is checked before the export creates its output.
  EXPECT_FALSE(std::filesystem::exists(dir.file("O.TXT")));
}

}  // namespace
}  // namespace kelv
