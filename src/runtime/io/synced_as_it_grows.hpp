#pragma once
// A new file that a builder fills through an open of its own (a table it creates), made
// durable every few megabytes as it grows by a thread of its own, as SyncedAhead does for
// a file written through it: the sync at the end then has only the last few megabytes
// left. The thread opens the file once the builder made it and looks at its size now
// and then. A failure of a sync made on the way is raised by finish(), never lost.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

class SyncedAsItGrows {
 public:
  // How long the thread waits between two looks at the file's size.
  static constexpr std::chrono::milliseconds kLookEvery{2};

  // Watches the file at `path`, which may not exist yet; syncs it each time it has grown
  // by `sync_every` bytes since the last sync on the way began. `fs` is asked from the
  // watching thread while the builder uses it.
  SyncedAsItGrows(FileSystem& fs, std::string path, std::uint64_t sync_every);
  ~SyncedAsItGrows();
  SyncedAsItGrows(const SyncedAsItGrows&) = delete;
  SyncedAsItGrows& operator=(const SyncedAsItGrows&) = delete;

  // Once the builder is done and has synced the file: ends the watch and raises the
  // failure of a sync made on the way.
  void finish();

 private:
  void watch();  // the thread's own
  void stop();

  FileSystem& fs_;
  const std::string path_;
  const std::uint64_t sync_every_;
  std::mutex m_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::exception_ptr failed_;
  std::thread watcher_;
};

}  // namespace kelv::rt::io
