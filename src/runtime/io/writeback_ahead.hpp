#pragma once
// A file being written whole before it is synced: what is written goes on its way to the
// disk every few megabytes, so the sync at the end waits only for the last of it and not
// for the whole file. Reads and writes pass through unchanged; nothing here is durable by
// itself (File::start_writeback is a hint).

#include <cstdint>

#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

// What was written to a file since its writeback last started, starting it again every
// few megabytes: for a writer that cannot pass its writes through WritebackAhead.
class WrittenAhead {
 public:
  // Bytes written between two starts of writeback: large enough to be cheap to ask for,
  // small enough that the disk is kept busy while the writer works.
  static constexpr std::uint64_t kStartEvery = 8 << 20;

  // Notes that `file` was written n bytes at offset.
  void wrote(File& file, std::uint64_t offset, std::uint64_t n);

 private:
  std::uint64_t low_ = UINT64_MAX, high_ = 0;
};

class WritebackAhead final : public File {
 public:
  explicit WritebackAhead(File& file) : file_(file) {}

  std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override { return file_.read_at(offset, buf, n); }
  void write_at(std::uint64_t offset, const void* buf, std::size_t n) override;
  std::uint64_t size() override { return file_.size(); }
  void truncate(std::uint64_t size) override { file_.truncate(size); }
  void sync() override { file_.sync(); }
  void sync_ahead() override { file_.sync_ahead(); }
  void start_writeback(std::uint64_t offset, std::uint64_t n) override { file_.start_writeback(offset, n); }
  FileState state() override { return file_.state(); }
  bool try_lock() override { return file_.try_lock(); }

 private:
  File& file_;
  WrittenAhead written_;
};

}  // namespace kelv::rt::io
