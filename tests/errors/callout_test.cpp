// The handlers installed by ERRORSYS run inside the failing operation of a procedure:
// the code and the line of the procedure's own statement, a retried printer output that
// loses nothing and doubles nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/program.hpp"
#include "data/data.hpp"
#include "data/data_fixture.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_file.hpp"
#include "context/variables.hpp"
#include "errors/errors.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/printer/printer_output.hpp"

namespace kelv::errors {
namespace {

// The line of `file` (from the source root) holding `text`, which must stand on one line.
int line_of(const std::string& file, const std::string& text) {
  // Looks the line number up in the source itself, so the expected error messages follow when code
  // above the statement moves.
  std::ifstream in(std::string(KELV_SOURCE_DIR) + "/" + file);
  int found = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Reading goes on after a hit: a second one would make the expected number ambiguous and fails
    // the test. Without a hit the result is 0, which is reported as well.
    if (line.find(text) != std::string::npos) {
      EXPECT_EQ(found, 0) << text << " stands twice in " << file;
      found = number;
    }
  }
  EXPECT_NE(found, 0) << text << " not in " << file;
  return found;
}

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file system is a parameter so that a derived fixture can pass one that fails on demand.
// ERRORSYS installs the handlers last, once the screen has its mode and colours.
struct CalloutTest : test::DataFilesTest {
  explicit CalloutTest(rt::io::FileSystem& fs = rt::io::host_file_system()) : test::DataFilesTest(fs) {
    app::SET_VMODE(app, std::nullopt);
    app::SET_COLOR(app);
    ERRORSYS(app);
  }
  std::string row0() const {
    std::string s = app.screen.row_text(0);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
    // empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(CalloutTest, FailingOpenEndsWithCodeFourAtTheProceduresLine) {
  app.g.dbffile = "Q:\\KELV.MDF";  // a drive that is not ready
  EXPECT_THROW(data::open_frequency_table(app), rt::ProgramEnd);
  // The message carries the line of the open statement inside the procedure, not the line of this
  // test.
  EXPECT_EQ(row0(), "KELVARA! Error Code 4 " +
                        std::to_string(line_of("src/data/frequency_file.cpp", "open(app.fs, host(app, app.g.dbffile))")));
}

TEST_F(CalloutTest, ATableCutShortEndsWithCodeFiveAndStaysAsItIs) {
  write_table("KELV.MDF", {{"POLICE", "CITY"}, {"FIRE", "TOWN"}, {"AMBULANCE", "TOWN"}});
  const auto path = t.file("KELV.MDF");
  // Takes 200 bytes off the end, so the table no longer holds all the data that was written.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 200);
  const std::string cut = bytes_of(path);
  EXPECT_THROW(data::open_frequency_table(app), rt::ProgramEnd);
  EXPECT_EQ(row0(), "KELVARA! Error Code 5 " +
                        std::to_string(line_of("src/data/frequency_file.cpp", "open(app.fs, host(app, app.g.dbffile))")));
  // The failed open must neither repair nor shorten the file any further.
  EXPECT_EQ(bytes_of(path), cut);
}

TEST_F(CalloutTest, DamagedIndexEndsWithCodeFiveAtTheProceduresLine) {
  // Two thousand keys spread the index over pages beyond its header, which gives the damage below
  // something to hit.
  std::vector<test::Row> rows;
  for (int i = 0; i < 2000; ++i) rows.push_back({"AGENCY " + std::to_string(100000 + i), "G"});
  write_table("KELV.MDF", rows);
  data::open_frequency_table(app);
  data::KELV_NDX(app);
  // Every page but the header, damaged under the open index.
  {
    // Opening for both reading and writing keeps the contents. The block closes the stream, so the
    // damage is written out before the index is opened again.
    std::fstream index(t.file("KELVA.IDX"), std::ios::in | std::ios::out | std::ios::binary);
    index.seekp(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(index.tellp());
    // One byte in every 64 is overwritten, at 4096, 4160, 4224 and so on; the first 4096 bytes
    // stay whole.
    for (std::streamoff at = 4096; at < size; at += 64) {
      index.seekp(at);
      index.put('\x5A');
    }
  }
  // The indexes are closed first, so that open_indexes has to read the damaged files anew.
  app.areas.current().close_indexes();
  EXPECT_THROW(data::open_indexes(app), rt::ProgramEnd);
  EXPECT_EQ(row0(), "KELVARA! Error Code 5 " +
                        std::to_string(line_of("src/data/frequency_indexes.cpp", "area.set_indexes(app.fs, open_specs(app))")));
}

TEST_F(CalloutTest, UndefinedVariableInAFilterEndsWithCodeTwoAtTheMovingLine) {
  write_table("KELV.MDF", {{"POLICE", "CITY"}});
  data::open_frequency_table(app);
  rt::WorkArea& area = app.areas.current();
  {
    // FIELD_SRCH is a private variable of its procedure: gone once that returns.
    std::string field_srch = "CITY";
    // Makes the local string visible to the filter under its variable name until the block ends.
    ctx::PrivateFrame search(app.vars, {{"FIELD_SRCH", &field_srch}});
    // The filter is kept as text and looks its variable up when the area moves, so setting it
    // succeeds and a later go_top can still fail.
    area.set_filter_text("group=field_srch", &app.vars);
    area.go_top();
    EXPECT_FALSE(area.eof());
  }
  // Must stay directly above the EXPECT_THROW: the expected number is that of the very next line,
  // where go_top is called.
  const int line = __LINE__ + 1;
  EXPECT_THROW(area.go_top(), rt::ProgramEnd);
  EXPECT_EQ(row0(), "KELVARA! Error Code 2 " + std::to_string(line));
}

// Takes nothing at its first two writes, then everything.
struct DeviceOffTwice final : rt::OutputDevice {
  // Counts down with each refused write; a return of 0 tells the printer output that nothing was
  // taken.
  int refusals = 2;
  std::string received;
  std::size_t write(std::string_view bytes) override {
    if (refusals > 0) {
      --refusals;
      return 0;
    }
    received.append(bytes);
    return bytes.size();
  }
};

TEST_F(CalloutTest, PrinterAnsweredYesGoesOnWithNothingLostOrDoubled) {
  // Gives row 0 some text that the question covers and that must come back afterwards.
  app.screen.say(0, 0, "Printing Records");
  DeviceOffTwice device;
  rt::PrinterOutput printer(device, &app.errors);
  std::vector<std::string> asked;
  // Runs before each wait for a key, the moment at which the question stands in row 0.
  app.keyboard.set_before_wait([&] { asked.push_back(row0()); });
  // One answer for each refusal, in small and capital letters; both must count as yes.
  t.terminal.type({'y', 'Y'});
  EXPECT_TRUE(printer.write("POLICE DEPT 154.190\r\n"));
  EXPECT_TRUE(printer.write("FIRE DEPT 154.430\r\n"));
  // Both refusals fall on the first line, which then arrives once and ahead of the second.
  EXPECT_EQ(device.received, "POLICE DEPT 154.190\r\nFIRE DEPT 154.430\r\n");
  ASSERT_EQ(asked.size(), 2u);
  // The first text has 17 characters, so with 48 blanks the question begins in column 65.
  EXPECT_EQ(asked[0], "Printer Not Ready" + std::string(48, ' ') + "Retry? (Y/N)");
  EXPECT_EQ(row0(), "Printing Records") << "row 0 is put back";
}

// A separate base because bases are built in the order they are listed: faulty must exist before
// the constructor of CalloutTest receives it.
struct FaultyFiles {
  rt::io::FaultInjectingFileSystem faulty{rt::io::host_file_system()};
};

struct OutOfMemoryTest : FaultyFiles, CalloutTest {
  OutOfMemoryTest() : CalloutTest(faulty) {}
};

TEST_F(OutOfMemoryTest, MemoryRunningOutIsDosErrorEightAndTheIndexesStayAsTheyWere) {
  write_table("KELV.MDF", {{"POLICE", "CITY"}, {"FIRE", "TOWN"}});
  data::open_frequency_table(app);
  data::KELV_NDX(app);
  std::map<std::string, std::string> files;
  // The picture is taken after the first KELV_NDX, so it includes finished indexes.
  for (const auto& e : std::filesystem::directory_iterator(t.start)) files[e.path().filename().string()] = bytes_of(e.path());
  // Set only now, so that creating the table and its first indexes is not disturbed.
  faulty.fail_allocations_of(1);
  t.terminal.type({'x'});
  EXPECT_THROW(data::KELV_NDX(app), rt::ProgramEnd);
  EXPECT_EQ(row0(), "8");
  std::map<std::string, std::string> after;
  // Names and contents are both compared, so a changed index, a missing file and a leftover one
  // would all show.
  for (const auto& e : std::filesystem::directory_iterator(t.start)) after[e.path().filename().string()] = bytes_of(e.path());
  EXPECT_TRUE(after == files) << "no index written, no temporary left";
}

}  // namespace
}  // namespace kelv::errors
