#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/io/synced_ahead.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::io {
namespace {

// A file in memory whose syncs on the way fail, as a disk that lost a write tells it once.
class FailingOnTheWay final : public File {
 public:
  using File::write_at;
  std::size_t read_at(std::uint64_t, void*, std::size_t) override { return 0; }
  void write_at(std::uint64_t offset, const void* buf, std::size_t n) override {
    const std::lock_guard<std::mutex> lock(m_);
    bytes_.resize(std::max<std::size_t>(bytes_.size(), offset + n));
    bytes_.replace(offset, n, static_cast<const char*>(buf), n);
  }
  std::uint64_t size() override { return bytes_.size(); }
  void truncate(std::uint64_t size) override { bytes_.resize(size); }
  void sync() override {}
  void sync_ahead() override {
    failed_on_the_way_.set_value();
    raise({.kind = ErrorKind::Misc, .description = "lost write", .operation = "WRITE", .values = {"F"}});
  }

  std::future<void> failed_on_the_way() { return failed_on_the_way_.get_future(); }

 private:
  std::mutex m_;
  std::string bytes_;
  std::promise<void> failed_on_the_way_;
};

TEST(SyncedAhead, AFailedSyncOnTheWayIsRaisedByTheSyncAtTheEnd) {
  FailingOnTheWay file;
  std::future<void> failed = file.failed_on_the_way();
  SyncedAhead ahead(file, 4);
  ahead.write_at(0, "12345", 5);
  ASSERT_EQ(failed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  ahead.write_at(5, "678", 3);  // the writer went on meanwhile
  try {
    ahead.sync();
    FAIL() << "the failure on the way was lost";
  } catch (const Error& e) {
    EXPECT_EQ(e.info().description, "lost write");
  }
}

// Dropped while a sync may be on the way (a failure of the writer), the file goes
// first: nothing of it is touched after it is closed, and the old file stays.
TEST(SyncedAhead, AReplacementDroppedWhileSyncingKeepsTheOldFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const std::string path = dir.file("OUT.CSV");
  write_all_replacing(host_file_system(), path, "old");
  const std::string block(1 << 20, 'x');
  {
    PendingReplacement replacement(host_file_system(), path, Holder::Nobody, Ahead::Synced);
    replacement.write([&](File& file) {
      for (std::uint64_t at = 0; at < 2 * SyncedAhead::kSyncEvery; at += block.size())
        file.write_at(at, block.data(), block.size());
    });
  }
  EXPECT_EQ(read_all(host_file_system(), path), "old");
  EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));
}

TEST(SyncedAhead, AReplacingWriteSyncedOnTheWayHoldsEveryByte) {
  test::TempDir dir;
  const std::string path = dir.file("OUT.CSV");
  std::string data;
  for (int i = 0; data.size() < SyncedAhead::kSyncEvery * 3 / 2; ++i) data += std::to_string(i) + ",";
  write_replacing(
      host_file_system(), path,
      [&](File& file) {
        for (std::size_t at = 0; at < data.size(); at += 100000)
          file.write_at(at, data.data() + at, std::min<std::size_t>(100000, data.size() - at));
      },
      Holder::Nobody, Ahead::Synced);
  EXPECT_EQ(read_all(host_file_system(), path), data);
}

}  // namespace
}  // namespace kelv::rt::io
