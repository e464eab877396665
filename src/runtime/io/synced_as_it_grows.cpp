#include "runtime/io/synced_as_it_grows.hpp"

#include <system_error>
#include <utility>

#include "runtime/io/synced_ahead.hpp"

namespace kelv::rt::io {

SyncedAsItGrows::SyncedAsItGrows(FileSystem& fs, std::string path, std::uint64_t sync_every)
    : fs_(fs), path_(std::move(path)), sync_every_(sync_every) {
  try {
    watcher_ = std::thread([this] { watch(); });
  } catch (const std::system_error&) {
    // No thread to be had: the sync at the end does it all, as it would have anyway.
  }
}

SyncedAsItGrows::~SyncedAsItGrows() {
  stop();
  if (watcher_.joinable()) watcher_.join();
}

void SyncedAsItGrows::watch() {
  std::unique_ptr<File> file;
  std::uint64_t synced_at = 0;  // the size when the last sync on the way began
  std::unique_lock<std::mutex> lock(m_);
  while (!stopping_changed_.wait_for(lock, kLookEvery, [&] { return stopping_; })) {
    lock.unlock();
    std::uint64_t size = 0;
    try {
      if (!file && fs_.kind(path_) == FileKind::Regular) file = fs_.open(path_, OpenMode::Read);
      if (file) size = file->size();
    } catch (...) {
      // A file that cannot be looked at is left to the sync at the end.
      return;
    }
    lock.lock();
    if (file && size >= synced_at + sync_every_) {
      synced_at = size;
      if (!sync_keeping_failure(*file, lock, failed_)) return;
    }
  }
}

void SyncedAsItGrows::stop() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  stopping_changed_.notify_one();
}

void SyncedAsItGrows::finish() {
  stop();
  if (watcher_.joinable()) watcher_.join();
  if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
}

}  // namespace kelv::rt::io
