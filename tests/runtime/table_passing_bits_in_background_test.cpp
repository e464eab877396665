// The bits of a condition computed on other threads, asked about while the pass is held.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "area_index_fixture.hpp"
#include "runtime/table/passing_bits_in_background.hpp"
#include "runtime/table/table_records.hpp"
#include "runtime/table/work_area.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

// Holds every pass thread at its first report until released.
class Hold {
 public:
  void judged(RecNo through) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!held_) held_at_ = through;
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  RecNo wait_until_held() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return held_; });
    return held_at_;
  }
  void release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  RecNo held_at_ = 0;
};

TEST(PassingBitsInBackground, AnswersWhatItHasJudgedAsTheWholePassDoes) {
  // Too few records to split: one range, read in several chunks, held after the first.
  test::TempDir dir;
  WorkArea area('A');
  area.create(io::host_file_system(), dir.file("T.DBF"), test::small_fields());
  const RecNo records = 60'000;
  std::vector<bool> passes(records + 1, false);
  std::string batch;
  for (RecNo rec = 1; rec <= records; ++rec) {
    std::string record = area.table().blank_record();
    passes[rec] = rec % 3 == 0 || rec % 64 == 1;  // words' first bits too
    record.replace(1, 3, passes[rec] ? "EMS" : "CTY");
    batch += record;
  }
  area.append_records(batch);
  test::TextVariables vars;
  vars.values["group_open"] = "EMS";
  RecordCondition condition("name=group_open", field_slots(area.table()), &vars);

  Hold hold;
  PassingBitsInBackground pass(area.table(), condition, [&hold](RecNo through) { hold.judged(through); });
  // Released before the pass is stopped, so that a failed check never leaves it waiting.
  const std::unique_ptr<Hold, void (*)(Hold*)> released_on_leaving(&hold, [](Hold* h) { h->release(); });
  const RecNo held_at = hold.wait_until_held();
  ASSERT_GT(held_at, 0u);
  ASSERT_LT(held_at, records);
  // The pass keeps the value it began with.
  vars.values["group_open"] = "CTY";
  for (RecNo rec = 1; rec <= records; ++rec) {
    const std::optional<bool> judged = rec <= held_at ? std::optional<bool>(passes[rec]) : std::nullopt;
    ASSERT_EQ(pass.passed(rec), judged) << rec;
  }
  EXPECT_FALSE(pass.ended());

  hold.release();
  while (!pass.ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::optional<std::vector<std::uint64_t>> bits = pass.take();
  ASSERT_TRUE(bits);
  for (RecNo rec = 1; rec <= records; ++rec)
    ASSERT_EQ(((*bits)[(rec - 1) / 64] >> ((rec - 1) % 64)) & 1, passes[rec] ? 1u : 0u) << rec;
}

}  // namespace
}  // namespace kelv::rt
