// The error call-out: a failure reaches the handler placed at the program's call, once,
// and the failing operation retries, abandons or ends by the answer.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "runtime/error/error_callout.hpp"
#include "runtime/printer/printer_output.hpp"
#include "runtime/table/work_area.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

// Answers every error with the current value of answer, so a test can change its reply between
// calls. The handler captures this, so a Recorder must not be copied or moved once built.
struct Recorder {
  ErrorCallout callout;
  std::vector<Error> seen;
  bool answer = false;
  Recorder() {
    callout.install([this](const Error& e) {
      seen.push_back(e);
      return answer;
    });
  }
};

[[noreturn]] void fail(ErrorKind kind) { raise({.kind = kind, .description = "failed", .operation = "OP", .values = {}}); }

// The answer counts only for Print and Open: yes runs the operation again, no makes run return
// false. The other kinds listed end in ProgramEnd whatever the answer.
TEST(ErrorCallout, AnswerDecidesByKind) {
  struct Case {
    ErrorKind kind;
    bool answer;
    std::optional<bool> completed;  // nullopt: the program ends
    int runs;
  } cases[] = {
      {ErrorKind::Print, true, true, 2},  {ErrorKind::Open, true, true, 2},
      {ErrorKind::Print, false, false, 1}, {ErrorKind::Open, false, false, 1},
      {ErrorKind::Misc, true, std::nullopt, 1}, {ErrorKind::Database, true, std::nullopt, 1},
      {ErrorKind::Undefined, false, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.answer = c.answer;
    int runs = 0;
    auto op = [&] {
      // Only the first run fails, so one retry is enough to complete and runs ends at 2.
      if (++runs == 1) fail(c.kind);
    };
    // Taken once and passed to either call below, so the expected line is the same for both
    // outcomes.
    const std::source_location here = std::source_location::current();
    if (c.completed) {
      EXPECT_EQ(r.callout.run(here, op), *c.completed);
    } else {
      EXPECT_THROW(r.callout.run(here, op), ProgramEnd);
    }
    EXPECT_EQ(runs, c.runs) << to_string(c.kind);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].where().line(), here.line()) << "placed at the caller's line";
  }
}

TEST(ErrorCallout, WithoutAHandlerTheErrorIsThrownAtTheCallersLine) {
  ErrorCallout callout;
  // Counts down to the line that calls run; a line added or removed in between breaks the check.
  const int line = __LINE__ + 2;
  try {
    callout.run(std::source_location::current(), [] { fail(ErrorKind::Database); });
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(int(e.where().line()), line);
  }
}

TEST(ErrorCallout, WorkAreaReportsOnceWithTheProgramsLine) {
  test::TempDir dir;
  Recorder r;
  WorkArea area('A', &r.callout);
  test::make_named_table(area, (dir.path() / "T.DBF").string(), 2);

  // The table has two records, so record 9 is a Database error, which ends the program. This
  // number and open_line below hold only while the call stays on the very next line.
  const int go_to_line = __LINE__ + 1;
  EXPECT_THROW(area.go_to(9), ProgramEnd);
  // open closes, opens and goes top inside: still one report, at this line.
  const int open_line = __LINE__ + 1;
  area.open(io::host_file_system(), (dir.path() / "MISSING.DBF").string());
  // The answer is still false, so the failed open was abandoned and returned normally instead of
  // throwing. Two reports in all means one for each call, although open runs other operations
  // inside.
  ASSERT_EQ(r.seen.size(), 2u);
  EXPECT_EQ(int(r.seen[0].where().line()), go_to_line);
  EXPECT_EQ(r.seen[0].kind(), ErrorKind::Database);
  EXPECT_EQ(int(r.seen[1].where().line()), open_line);
  EXPECT_EQ(r.seen[1].kind(), ErrorKind::Open);
  EXPECT_EQ(r.seen[1].info().operation, "USE");
  EXPECT_FALSE(area.is_open()) << "an abandoned open leaves nothing open";
}

// Takes `stalls[i]` bytes at the i-th write that stalls, everything afterwards.
struct StallingDevice final : OutputDevice {
  std::vector<std::size_t> stalls;
  std::string received;
  std::size_t write(std::string_view bytes) override {
    std::size_t n = bytes.size();
    // Once the list is used up, every write is taken whole.
    if (!stalls.empty()) {
      n = std::min(n, stalls.front());
      stalls.erase(stalls.begin());
    }
    received.append(bytes.substr(0, n));
    return n;
  }
};

TEST(PrinterOutput, RetryGoesOnWhereTheDeviceStopped) {
  Recorder r;
  r.answer = true;
  StallingDevice device;
  // The first line has 12 bytes: the device takes 4, then none of the remaining 8 on the retry,
  // then all 8. Each stall is reported once, which makes the two errors expected below.
  device.stalls = {4, 0};  // part of the first line, then nothing
  PrinterOutput printer(device, &r.callout);
  EXPECT_TRUE(printer.write("first line\r\n"));
  EXPECT_TRUE(printer.write("second line\r\n"));
  // Exact equality shows that a retry neither repeats the bytes already taken nor loses any.
  EXPECT_EQ(device.received, "first line\r\nsecond line\r\n");
  EXPECT_EQ(r.seen.size(), 2u);

  r.answer = false;
  // Only one write stalls, so a second try would have got the line through; the unchanged output
  // shows that none was made.
  device.stalls = {0};
  EXPECT_FALSE(printer.write("third\r\n")) << "No abandons the rest";
  EXPECT_EQ(device.received, "first line\r\nsecond line\r\n");
}

}  // namespace
}  // namespace kelv::rt
