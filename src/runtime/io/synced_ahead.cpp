#include "runtime/io/synced_ahead.hpp"

#include <utility>

namespace kelv::rt::io {

SyncedAhead::SyncedAhead(File& file, std::uint64_t sync_every) : file_(file), sync_every_(sync_every) {}

SyncedAhead::~SyncedAhead() { stop(); }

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
    syncer_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(m_);
      for (;;) {
        more_.wait(lock, [&] { return stopping_ || unsynced_ >= sync_every_; });
        if (stopping_) return;
        unsynced_ = 0;
        lock.unlock();
        try {
          file_.sync_ahead();
        } catch (...) {
          lock.lock();
          failed_ = std::current_exception();
          return;
        }
        lock.lock();
      }
    });
  }
  more_.notify_one();
}

void SyncedAhead::stop() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  more_.notify_one();
  if (syncer_.joinable()) syncer_.join();
}

void SyncedAhead::sync() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  more_.notify_one();
  // Beside a sync still on the way: the kernel has each wait for what the other started.
  // Whichever of the two was told of a failure, it is raised.
  file_.sync();
  stop();
  if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
}

}  // namespace kelv::rt::io
