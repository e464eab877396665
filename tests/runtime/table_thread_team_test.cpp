// The threads kept between passes: every part at once on a thread of its own, and a run
// the team cannot take refused whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "runtime/table/thread_team.hpp"

namespace kelv::rt {
namespace {

// Every part waits (up to a few seconds) until all have begun: parts run one after
// another on a thread would never all meet.
TEST(ThreadTeam, RunsEveryPartAtOnceOnAThreadOfItsOwnRunAfterRun) {
  ThreadTeam team(3);
  for (std::size_t parts : {4, 2, 4, 1, 3}) {
    std::atomic<std::size_t> begun{0};
    std::vector<int> runs(parts, 0);
    std::vector<std::thread::id> threads(parts);
    std::vector<char> met(parts, 0);  // not vector<bool>: parts write their own at once
    ASSERT_TRUE(team.try_run(parts, [&](std::size_t part) {
      ++runs[part];
      threads[part] = std::this_thread::get_id();
      ++begun;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (begun < parts && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      met[part] = begun == parts;
    }));
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), parts);
    for (std::size_t p = 0; p < parts; ++p) {
      EXPECT_EQ(runs[p], 1) << parts << " parts, part " << p;
      EXPECT_TRUE(met[p]) << parts << " parts, part " << p;
    }
  }
}

// Rounds close together find the helpers still watching for them, rounds after a pause
// find them asleep: either way each part runs once a round, whatever the round before.
TEST(ThreadTeam, RunsEachPartOnceARoundWhetherTheRoundsFollowCloselyOrNot) {
  ThreadTeam team(3);
  for (int round = 0; round < 3000; ++round) {
    if (round % 500 == 499) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::size_t parts = 1 + static_cast<std::size_t>(round * 7 % 4);
    std::vector<int> runs(4, 0);
    ASSERT_TRUE(team.try_run(parts, [&](std::size_t part) { ++runs[part]; }));
    for (std::size_t p = 0; p < runs.size(); ++p) ASSERT_EQ(runs[p], p < parts ? 1 : 0) << "round " << round;
  }
}

TEST(ThreadTeam, RefusesMorePartsThanItHasThreadsAndARunWithinARun) {
  ThreadTeam team(2);
  int ran = 0;
  EXPECT_FALSE(team.try_run(4, [&](std::size_t) { ++ran; }));
  EXPECT_EQ(ran, 0);
  std::atomic<int> inner_taken{0};
  EXPECT_TRUE(team.try_run(2, [&](std::size_t) {
    if (team.try_run(2, [](std::size_t) {})) ++inner_taken;
  }));
  EXPECT_EQ(inner_taken, 0);
}

}  // namespace
}  // namespace kelv::rt
