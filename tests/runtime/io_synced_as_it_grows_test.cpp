/*
 * Wraps the host's file system so that a test on another thread can learn when a file is first
 * synced on the way, and can make such syncs fail. Files opened through the wrapper pass their
 * work to the real file; only a sync on the way first reports its path through a promise. The
 * tests hand the same wrapper to the watch and to the builder, then block on the matching future,
 * so a sync is known to have begun before they go on. One test expects the failure at the end of
 * the watch, the other expects a whole file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>

#include "runtime/error/error.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/io/synced_ahead.hpp"
#include "runtime/io/synced_as_it_grows.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::io {
namespace {

// The host's files, whose syncs on the way are told (the first one) and may fail, as a
// disk that lost a write tells it once.
class SyncsTold final : public FileSystem {
 public:
  explicit SyncsTold(bool fail) : fail_(fail) {}
  std::future<std::string> first_sync_on_the_way() { return first_.get_future(); }

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
    // Each file keeps a reference to this object, so the file system must outlive the files opened
    // from it.
    return std::make_unique<Told>(real_.open(path, mode), path, *this);
  }
  bool exists(const std::string& path) override { return real_.exists(path); }
  bool is_directory(const std::string& path) override { return real_.is_directory(path); }
  void remove(const std::string& path) override { real_.remove(path); }
  void rename(const std::string& from, const std::string& to) override { real_.rename(from, to); }
  std::vector<DirEntry> list(const std::string& dir) override { return real_.list(dir); }
  void make_directory(const std::string& path) override { real_.make_directory(path); }
  std::uint64_t free_space(const std::string& path) override { return real_.free_space(path); }
  FileKind kind(const std::string& path) override { return real_.kind(path); }
  std::string resolve_links(const std::string& path) override { return real_.resolve_links(path); }
  bool same_file(const std::string& a, const std::string& b) override { return real_.same_file(a, b); }

 private:
  class Told final : public File {
   public:
    using File::write_at;
    Told(std::unique_ptr<File> real, std::string path, SyncsTold& owner)
        : real_(std::move(real)), path_(std::move(path)), owner_(owner) {}
    std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override { return real_->read_at(offset, buf, n); }
    void write_at(std::uint64_t offset, const void* buf, std::size_t n) override { real_->write_at(offset, buf, n); }
    std::uint64_t size() override { return real_->size(); }
    void truncate(std::uint64_t size) override { real_->truncate(size); }
    void sync() override { real_->sync(); }
    bool try_lock() override { return real_->try_lock(); }
    // The path is announced before the failure is raised, so a waiting test wakes in both cases.
    // The lock covers only the announcement and is released before the real sync, which may be
    // slow.
    void sync_ahead() override {
      {
        const std::lock_guard<std::mutex> lock(owner_.m_);
        // A promise takes a value once and throws on a second, so later syncs must skip this.
        if (!owner_.told_) owner_.first_.set_value(path_);
        owner_.told_ = true;
      }
      if (owner_.fail_)
        raise({.kind = ErrorKind::Misc, .description = "lost write", .operation = "WRITE", .values = {path_}});
      real_->sync_ahead();
    }

   private:
    std::unique_ptr<File> real_;
    std::string path_;
    SyncsTold& owner_;
  };

  FileSystem& real_ = host_file_system();
  const bool fail_;
  std::mutex m_;
  bool told_ = false;
  std::promise<std::string> first_;
};

// The file appears only after the watch began, as a builder makes it.
TEST(SyncedAsItGrows, AFailedSyncOnTheWayIsRaisedWhenTheWatchEnds) {
  test::TempDir dir;
  SyncsTold fs(true);
  std::future<std::string> synced = fs.first_sync_on_the_way();
  // The first write below is five bytes, more than the 4 given here, so that write alone has to
  // bring about a sync.
  SyncedAsItGrows watch(fs, dir.file("T.DBF"), 4);
  auto file = fs.open(dir.file("T.DBF"), OpenMode::Create);
  file->write_at(0, "12345", 5);
  ASSERT_EQ(synced.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  file->write_at(5, "678", 3);  // the builder went on meanwhile
  // This sync goes straight to the real file and does not fail, so the error caught below can only
  // be the one from the way.
  file->sync();
  try {
    watch.finish();
    FAIL() << "the failure on the way was lost";
  } catch (const Error& e) {
    EXPECT_EQ(e.info().description, "lost write");
  }
}

// A table built in place is synced on the way under its temporary name and comes out whole.
TEST(SyncedAsItGrows, AReplacingBuildIsSyncedAsItGrowsAndHoldsEveryByte) {
  test::TempDir dir;
  const std::string path = dir.file("T.DBF");
  write_all_replacing(host_file_system(), path, "old");
  SyncsTold fs(false);
  std::future<std::string> synced = fs.first_sync_on_the_way();
  std::string data;
  // Half as much again as the sync distance, so the threshold is passed well before the end. The
  // running numbers make a lost or misplaced piece show in the comparison.
  for (int i = 0; data.size() < SyncedAhead::kSyncEvery * 3 / 2; ++i) data += std::to_string(i) + ",";
  build_replacing(fs, path, [&](const std::string& temp) {
    auto file = fs.open(temp, OpenMode::Create);
    for (std::size_t at = 0; at < data.size(); at += 100000)
      file->write_at(at, data.data() + at, std::min<std::size_t>(100000, data.size() - at));
    // The watch looks now and then: it sees the file grown while the builder still has it.
    ASSERT_EQ(synced.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The reported path must be the temporary one: the target still holds the old file while the
    // builder runs.
    EXPECT_EQ(synced.get(), temp);
  });
  EXPECT_EQ(read_all(host_file_system(), path), data);
}

}  // namespace
}  // namespace kelv::rt::io
