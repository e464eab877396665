#include "runtime/io/synced_ahead.hpp"

#include <system_error>
#include <utility>

namespace kelv::rt::io {

SyncedAhead::SyncedAhead(File& file, std::uint64_t sync_every) : file_(file), sync_every_(sync_every) {}

SyncedAhead::~SyncedAhead() {
  ask_to_stop();
  if (syncer_.joinable()) syncer_.join();
}

void SyncedAhead::write_at(std::uint64_t offset, const void* buf, std::size_t n) {
  file_.write_at(offset, buf, n);
  wrote(n);
}

void SyncedAhead::write_at(std::uint64_t offset, std::string_view first, std::string_view second) {
  file_.write_at(offset, first, second);
  wrote(first.size() + second.size());
}

void SyncedAhead::wrote(std::uint64_t n) {
  {
    const std::lock_guard<std::mutex> lock(m_);
    unsynced_ += n;
    if (stopping_ || unsynced_ < sync_every_) return;
  }
  // A file smaller than one step never has a thread of its own.
  if (!syncer_.joinable()) {
    try {
      syncer_ = std::thread([this] { sync_on_the_way(); });
    } catch (const std::system_error&) {
      // No thread to be had: the sync at the end does it all, as it would have anyway.
      ask_to_stop();
      return;
    }
  }
  more_.notify_one();
}

void SyncedAhead::sync_on_the_way() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    more_.wait(lock, [&] { return stopping_ || unsynced_ >= sync_every_; });
    if (stopping_) return;
    unsynced_ = 0;
    if (!sync_keeping_failure(file_, lock, failed_)) return;
  }
}

bool sync_keeping_failure(File& file, std::unique_lock<std::mutex>& lock, std::exception_ptr& failed) {
  lock.unlock();
  try {
    file.sync_ahead();
  } catch (...) {
    lock.lock();
    failed = std::current_exception();
    return false;
  }
  lock.lock();
  return true;
}

void SyncedAhead::ask_to_stop() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  more_.notify_one();
}

void SyncedAhead::sync() {
  ask_to_stop();
  // Beside a sync still on the way: the kernel has each wait for what the other started.
  // Whichever of the two was told of a failure, it is raised.
  file_.sync();
  if (syncer_.joinable()) syncer_.join();
  if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
}

}  // namespace kelv::rt::io
