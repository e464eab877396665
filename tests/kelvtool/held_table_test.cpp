// kelvtool beside a program that has the table open (this test process holds it), on a
// table cut short, and after a writer was killed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tables/frequency_layout.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/work_area.hpp"
#include "support/temp_dir.hpp"

namespace kelv {
namespace {

// Builds a four-record frequency table with matching indexes in a temporary folder, puts the
// folder in an awkward state and runs kelvtool there through the shell. The states are a table
// held open by this process, a table with its end missing, and a folder with a dead writer's
// temporary files. The first two tests record the bytes of the T files once the state is set up
// and compare them after the commands, so that order matters. Each run replaces the captured out
// and err.
std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KelvtoolBeside : public ::testing::Test {
 protected:
  KelvtoolBeside() {
    rt::WorkArea area('A');
    area.create(rt::io::host_file_system(), dir.file("T.MDF"), data::frequency_fields());
    // Records 1 and 4 both begin with FIRE, so a begins-with search for it has to list two.
    for (const char* agency : {"FIRE", "AMB", "POLICE", "FIRE DEPT"}) {
      area.append_blank();
      area.replace(1, agency);
      area.replace(2, "154.190");
    }
    rt::AreaIndexes::rebuild(rt::io::host_file_system(), area.table(), data::frequency_indexes(dir.file("T.MDF")));
    write("IN.TXT", "\"NEW\",\"155.000\"\r\n");
  }
  // Runs kelvtool in the test's folder; keeps stdout and stderr, returns the exit status.
  int run(const std::string& args) {
    // The cd lets the arguments be bare names, so whole messages can be compared. If kelvtool
    // waited for the held table, timeout would end it with status 124 and the status check would
    // fail.
    const std::string command = "cd " + dir.path().string() + " && timeout 60 " + std::string(KELV_PROGRAM_DIR) +
                                "/kelvtool " + args + " >" + (dir.path() / "out").string() + " 2>" +
                                (dir.path() / "err").string();
    const int status = std::system(command.c_str());
    out = bytes_of(dir.path() / "out");
    err = bytes_of(dir.path() / "err");
    std::filesystem::remove(dir.path() / "out");
    std::filesystem::remove(dir.path() / "err");
    // -1 stands for a shell ended by a signal, which has no exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name), std::ios::binary) << text; }
  // The table and its indexes with their bytes.
  std::map<std::string, std::string> table_files() const {
    // The map sorts by name, so comparing two snapshots does not depend on the order in which the
    // directory lists its files.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      // The prefix takes in T.MDF, TA.IDX and temporary names such as T.MDF.$$$, while O.TXT, out
      // and err stay outside. A file added or lost therefore fails the comparison too.
      if (name.starts_with("T")) files[name] = bytes_of(e.path());
    }
    return files;
  }
  static std::string names(const std::map<std::string, std::string>& files) {
    std::string out;
    for (const auto& [name, bytes] : files) out += name + " ";
    return out;
  }
  test::TempDir dir;
  std::string out, err;
};

TEST_F(KelvtoolBeside, WritersOfAHeldTableAreRefusedAndReadersAnswerWithoutWriting) {
  rt::WorkArea program('A');
  program.open(rt::io::host_file_system(), dir.file("T.MDF"));
  // The program's change, which its indexes do not know of yet: they no longer fit.
  program.go_to(2);
  program.replace(1, "AMBULANCE");
  const auto before = table_files();
  // --force removes the other ground for refusing the import, that the table exists, which leaves
  // the hold as the reason.
  for (const char* writer : {"pack T.MDF", "reindex T.MDF", "import --force IN.TXT T.MDF"}) {
    EXPECT_EQ(run(writer), 1) << writer;
    EXPECT_EQ(err, "kelvtool: T.MDF is open in another program\n") << writer;
    EXPECT_TRUE(table_files() == before) << writer << ": " << names(table_files());
  }
  // A null expected text leaves stdout unchecked, while an empty one demands silence. FIRE also
  // finds record 4, FIRE DEPT, because both seek and = compare beginnings.
  const std::pair<const char*, const char*> readers[] = {
      {"seek T.MDF 1 FIRE", "1\n4\n"},
      {"seek T.MDF 1 AMB", "2\n"},
      {"query T.MDF 'agency_nam=\"FIRE\"'", "1\n4\n"},
      {"info T.MDF", nullptr},
      {"export T.MDF O.TXT", ""},
      {"chirp-export T.MDF O.CSV", ""},
      {"gqrx-export T.MDF O2.CSV", ""},
  };
  for (const auto& [reader, expected] : readers) {
    EXPECT_EQ(run(reader), 0) << reader << ": " << err;
    if (expected) {
      EXPECT_EQ(out, expected) << reader;
    }
    EXPECT_TRUE(table_files() == before) << reader << ": " << names(table_files());
  }
  // Run again because err holds the text of the last run, which was gqrx-export.
  run("seek T.MDF 1 FIRE");
  EXPECT_NE(err.find("TA.IDX"), std::string::npos) << err;
  EXPECT_NE(err.find("answered from the table itself"), std::string::npos) << err;
  EXPECT_EQ(run("check T.MDF"), 1);
  // The export made in the loop has the new value, so it read the table as the program left it.
  EXPECT_NE(bytes_of(dir.path() / "O.TXT").find("AMBULANCE"), std::string::npos);

  // The close has to come first: the same reindex was refused above while the table was held.
  program.close();
  EXPECT_EQ(run("reindex T.MDF"), 0) << err;
  EXPECT_EQ(run("check T.MDF"), 0) << out;
}

TEST_F(KelvtoolBeside, ATableCutShortIsNamedAndNothingWritesOverIt) {
  // The header keeps its count of 4, while the lost 250 bytes reach into the third record and
  // leave two whole ones.
  std::filesystem::resize_file(dir.path() / "T.MDF", std::filesystem::file_size(dir.path() / "T.MDF") - 250);
  const auto before = table_files();
  // Readers are refused here as well, unlike on the held table.
  for (const char* command : {"info T.MDF", "export T.MDF O.TXT", "pack T.MDF", "reindex T.MDF", "seek T.MDF 1 F",
                              "query T.MDF .T.", "check T.MDF", "chirp-export T.MDF O.CSV"}) {
    EXPECT_EQ(run(command), 1) << command;
    EXPECT_EQ(err, "kelvtool: T.MDF is cut short: the header says 4 records, the file holds 2\n") << command;
    EXPECT_TRUE(table_files() == before) << command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "O.TXT"));
}

TEST_F(KelvtoolBeside, AWriterKilledEarlierLeavesNothingOnceTheTableIsOpenedAgain) {
  const char* leftovers[] = {"T.MDF.$$$", "TB.IDX.$$$", "TC.IDX.$$$.$$$", "T.$$$", "t.mdf.$$$"};
  for (const char* name : leftovers) {
    write(name, "partial");
    std::filesystem::last_write_time(dir.path() / name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  // Made as old as the others, so its survival below is due to its name and not its age.
  write("OTHER.MDF.$$$", "another table's");
  std::filesystem::last_write_time(dir.path() / "OTHER.MDF.$$$",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  // A command that just reads is enough to clear them away.
  EXPECT_EQ(run("info T.MDF"), 0) << err;
  for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "OTHER.MDF.$$$"));
}

}  // namespace
}  // namespace kelv
