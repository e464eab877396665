#pragma once
// A file being written whole before it is synced, made durable every few megabytes by a
// thread of its own while the writer goes on: where a sync has to wait for the disk's own
// cache as well (a virtual disk's host file), the sync at the end then has only the last
// few megabytes left instead of the whole file. A failure of a sync made on the way is
// raised by sync(), never lost: a failed sync may not be told again by the next one.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

// One sync on the way, by a thread holding `lock`: let go for the sync and taken again.
// False when it failed, the failure then kept in `failed`.
bool sync_keeping_failure(File& file, std::unique_lock<std::mutex>& lock, std::exception_ptr& failed);

class SyncedAhead final : public File {
 public:
  // Bytes written between two syncs on the way: each costs the disk a flush of its cache.
  static constexpr std::uint64_t kSyncEvery = 16 << 20;

  explicit SyncedAhead(File& file, std::uint64_t sync_every = kSyncEvery);
  ~SyncedAhead() override;

  std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override { return file_.read_at(offset, buf, n); }
  void write_at(std::uint64_t offset, const void* buf, std::size_t n) override;
  void write_at(std::uint64_t offset, std::string_view first, std::string_view second) override;
  using File::write_at;
  std::uint64_t size() override { return file_.size(); }
  void truncate(std::uint64_t size) override { file_.truncate(size); }
  // Syncs what is left, and raises the failure of this sync or of one on the way.
  void sync() override;
  void start_writeback(std::uint64_t offset, std::uint64_t n) override { file_.start_writeback(offset, n); }
  FileState state() override { return file_.state(); }
  bool try_lock() override { return file_.try_lock(); }

 private:
  void wrote(std::uint64_t n);
  void sync_on_the_way();  // the thread's own
  void ask_to_stop();

  File& file_;
  const std::uint64_t sync_every_;
  std::mutex m_;
  std::condition_variable more_;
  std::uint64_t unsynced_ = 0;  // bytes written since the last sync on the way began
  bool stopping_ = false;
  std::exception_ptr failed_;
  std::thread syncer_;  // started by the first sync due
};

}  // namespace kelv::rt::io
