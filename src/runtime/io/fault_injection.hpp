#pragma once
// A FileSystem that passes everything to another one and fails on purpose: a full disk
// at the n-th write (optionally after writing part of it), or a crash at the n-th write,
// after which nothing reaches the files any more, as if the process had died there.
// Tests reopen the files through the real file system to see what survived.

#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "runtime/io/file_system.hpp"

namespace kelv::rt::io {

// Thrown at the simulated crash and by every operation after it. Not an rt::Error, so
// no handler of the program mistakes it for a failure it could report.
struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("simulated crash") {}
};

class FaultInjectingFileSystem final : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& real) : real_(real) {}

  // Writes are counted from 1 across all files; 0 disables the fault.
  void fail_write(std::uint64_t nth, std::size_t bytes_written_first = 0) {
    fail_at_ = nth;
    partial_ = bytes_written_first;
  }
  void crash_at_write(std::uint64_t nth, std::size_t bytes_written_first = 0) {
    crash_at_ = nth;
    partial_ = bytes_written_first;
  }
  // Every allocation admitted (admit_allocation) of at least `bytes` fails; 0 disables it.
  void fail_allocations_of(std::size_t bytes) { fail_allocation_from_ = bytes; }
  std::uint64_t writes() const { return writes_; }
  bool crashed() const { return crashed_; }

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
  bool exists(const std::string& path) override;
  bool is_directory(const std::string& path) override;
  void remove(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  std::vector<DirEntry> list(const std::string& dir) override;
  void make_directory(const std::string& path) override;
  std::uint64_t free_space(const std::string& path) override;
  FileKind kind(const std::string& path) override;
  std::string resolve_links(const std::string& path) override;
  bool same_file(const std::string& a, const std::string& b) override;
  void admit_allocation(std::size_t bytes) override;

  // Used by the wrapped files: decides the fate of one write of n bytes. Returns how
  // many bytes may really be written; `then_fail` tells whether to fail after them.
  std::size_t admit_write(std::size_t n, bool& then_fail);
  void check_alive() const;

 private:
  FileSystem& real_;
  std::uint64_t writes_ = 0;
  std::uint64_t fail_at_ = 0;
  std::uint64_t crash_at_ = 0;
  std::size_t partial_ = 0;
  std::size_t fail_allocation_from_ = 0;
  // Read by every thread that touches a file; set by the one that writes.
  std::atomic<bool> crashed_ = false;
};

}  // namespace kelv::rt::io
