// The key wait report as the terminal tests read it: what the program writes, the feed
// reads back, and a reader that goes away never ends the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "runtime/terminal/key_wait_report.hpp"
#include "support/key_wait_feed.hpp"
#include "support/temp_dir.hpp"

namespace kelv::test {
namespace {

using State = KeyWaitFeed::State;

// Counted afresh at each call, so every wait has its own 20 seconds.
auto soon() { return KeyWaitFeed::Clock::now() + std::chrono::seconds(20); }

TEST(KeyWaitReport, TheFeedReadsEveryRecordAndTheEnd) {
  TempDir dir;
  KeyWaitFeed feed(dir.file("waits"));
  // Without O_CREAT this opens only what already exists, so the feed has to be made first.
  const int fd = ::open(feed.path().c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  {
    rt::KeyWaitReport report(fd);
    report.ready(0, 0, {"╔═ Title", "", "  last row"});
    // Waiting for a record count, not for a flag, keeps an earlier state from being taken for the
    // new one.
    State s = feed.wait([](const State& s) { return s.records == 1; }, soon());
    EXPECT_TRUE(s.ready);
    EXPECT_EQ(s.limit_ms, 0);
    EXPECT_EQ(s.keys, 0u);
    EXPECT_EQ(s.rows, (std::vector<std::string>{"╔═ Title", "", "  last row"}));

    report.lent();
    s = feed.wait([](const State& s) { return s.records == 2; }, soon());
    EXPECT_TRUE(s.lent);
    EXPECT_FALSE(s.ready);

    report.back();
    report.ready(7, 2500, {});
    // Four records by now: ready, lent, back and ready again. The last carries no rows, and those
    // of the first must not linger.
    s = feed.wait([](const State& s) { return s.records == 4; }, soon());
    EXPECT_TRUE(s.ready);
    EXPECT_FALSE(s.lent);
    EXPECT_EQ(s.keys, 7u);
    EXPECT_EQ(s.limit_ms, 2500);
    EXPECT_TRUE(s.rows.empty());
  }
  ::close(fd);
  EXPECT_TRUE(feed.wait([](const State& s) { return s.ended; }, soon()).ended);
}

TEST(KeyWaitReport, OnlyAnOpenDescriptorBeyondTheStandardOnesIsReportedOn) {
  const int open_fd = ::open("/dev/null", O_WRONLY);
  // Were a standard descriptor closed, open could return a number below 3, which the report
  // refuses, and the last case would fail.
  ASSERT_GE(open_fd, 3);
  // Duplicating and closing gives a number known not to be open, as long as nothing is opened
  // before it is tried.
  const int closed_fd = ::dup(open_fd);
  ::close(closed_fd);
  const struct {
    std::string value;
    bool reports;
  } cases[] = {{"", false}, {"1", false}, {"2", false}, {"x", false}, {std::to_string(open_fd) + "x", false},
               {std::to_string(closed_fd), false}, {std::to_string(open_fd), true}};
  for (const auto& c : cases) {
    ::setenv("KELV_KEY_WAIT_FD", c.value.c_str(), 1);
    EXPECT_EQ(rt::KeyWaitReport::from_environment() != nullptr, c.reports) << "KELV_KEY_WAIT_FD=" << c.value;
  }
  ::unsetenv("KELV_KEY_WAIT_FD");
  EXPECT_EQ(rt::KeyWaitReport::from_environment(), nullptr);
  // The descriptor was opened without O_CLOEXEC, so the flag found here was set by
  // from_environment.
  EXPECT_TRUE(::fcntl(open_fd, F_GETFD) & FD_CLOEXEC) << "a child program would hold the report open";
  ::close(open_fd);
}

TEST(KeyWaitReport, AReaderThatLeftEndsTheReportNotTheProgram) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  // With the read end closed, a write raises SIGPIPE, which by default ends the process. The
  // second report must be just as harmless after the first has failed, and reaching the end is the
  // check.
  rt::KeyWaitReport report(ends[1]);
  report.ready(1, 0, {"row"});
  report.lent();
  SUCCEED() << "no SIGPIPE";
  ::close(ends[1]);
}

}  // namespace
}  // namespace kelv::test
