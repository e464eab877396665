/*
 * Wraps another file system and forwards its operations, while making a chosen write or a large
 * allocation fail. Files opened here keep a reference to the wrapper, so all of them share its
 * write counter and crash flag. A write first asks admit_write how many bytes may go through,
 * passes on that many, then raises if told to. Once the crash flag is set, check_alive throws
 * before an operation can reach the real files.
 */
#include "runtime/io/fault_injection.hpp"

#include <algorithm>
#include <cerrno>
#include <new>

#include "runtime/error/error.hpp"

namespace kelv::rt::io {
namespace {

// Must not outlive the file system that opened it, since owner_ is a plain reference. map is not
// overridden and so gives null, which leaves read_at as the way to the bytes.
class FaultyFile final : public File {
 public:
  using File::write_at;
  FaultyFile(std::unique_ptr<File> real, FaultInjectingFileSystem& owner, std::string path)
      : real_(std::move(real)), owner_(owner), path_(std::move(path)) {}

  std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override {
    owner_.check_alive();
    return real_->read_at(offset, buf, n);
  }
  void write_at(std::uint64_t offset, const void* buf, std::size_t n) override {
    bool then_fail = false;
    std::size_t allowed = owner_.admit_write(n, then_fail);
    // Goes straight to the real file, because at a crash the flag is already set and the partial
    // bytes must still land.
    if (allowed > 0) real_->write_at(offset, buf, allowed);
    if (then_fail) {
      // The flag tells a crash from a full disk, as then_fail is true for both.
      if (owner_.crashed()) throw SimulatedCrash();
      raise({.kind = ErrorKind::Misc, .description = "disk full", .operation = "WRITE",
             .values = {path_}, .dos_error = dos_error_from_errno(ENOSPC)});
    }
  }
  std::uint64_t size() override {
    owner_.check_alive();
    return real_->size();
  }
  void truncate(std::uint64_t size) override {
    owner_.check_alive();
    real_->truncate(size);
  }
  void sync() override {
    owner_.check_alive();
    real_->sync();
  }
  void start_writeback(std::uint64_t offset, std::uint64_t n) override {
    owner_.check_alive();
    real_->start_writeback(offset, n);
  }
  FileState state() override {
    owner_.check_alive();
    return real_->state();
  }
  bool try_lock() override {
    owner_.check_alive();
    return real_->try_lock();
  }

 private:
  std::unique_ptr<File> real_;
  FaultInjectingFileSystem& owner_;
  std::string path_;
};

}  // namespace

void FaultInjectingFileSystem::check_alive() const {
  if (crashed_) throw SimulatedCrash();
}

std::size_t FaultInjectingFileSystem::admit_write(std::size_t n, bool& then_fail) {
  check_alive();
  // Counted before the comparisons, so the first write is number 1. The test is for equality:
  // after fail_write(3, 100), a third write of 512 bytes stores 100 and fails, one of 40 stores
  // all 40 and still fails, and the fourth write passes.
  ++writes_;
  then_fail = false;
  if (crash_at_ != 0 && writes_ == crash_at_) {
    crashed_ = true;
    then_fail = true;
    return std::min(n, partial_);
  }
  if (fail_at_ != 0 && writes_ == fail_at_) {
    then_fail = true;
    return std::min(n, partial_);
  }
  return n;
}

std::unique_ptr<File> FaultInjectingFileSystem::open(const std::string& path, OpenMode mode) {
  check_alive();
  return std::make_unique<FaultyFile>(real_.open(path, mode), *this, path);
}
bool FaultInjectingFileSystem::exists(const std::string& path) {
  check_alive();
  return real_.exists(path);
}
bool FaultInjectingFileSystem::is_directory(const std::string& path) {
  check_alive();
  return real_.is_directory(path);
}
void FaultInjectingFileSystem::remove(const std::string& path) {
  check_alive();
  real_.remove(path);
}
void FaultInjectingFileSystem::rename(const std::string& from, const std::string& to) {
  check_alive();
  real_.rename(from, to);
}
std::vector<DirEntry> FaultInjectingFileSystem::list(const std::string& dir) {
  check_alive();
  return real_.list(dir);
}
void FaultInjectingFileSystem::make_directory(const std::string& path) {
  check_alive();
  real_.make_directory(path);
}
std::uint64_t FaultInjectingFileSystem::free_space(const std::string& path) {
  check_alive();
  return real_.free_space(path);
}

FileKind FaultInjectingFileSystem::kind(const std::string& path) {
  check_alive();
  return real_.kind(path);
}
std::string FaultInjectingFileSystem::resolve_links(const std::string& path) {
  check_alive();
  return real_.resolve_links(path);
}
bool FaultInjectingFileSystem::same_file(const std::string& a, const std::string& b) {
  check_alive();
  return real_.same_file(a, b);
}

}  // namespace kelv::rt::io

namespace kelv::rt::io {

void FaultInjectingFileSystem::admit_allocation(std::size_t bytes) {
  check_alive();
  // Unlike the write fault this one stays in force: with a threshold of 1000, 999 bytes pass and
  // every request from 1000 up throws.
  if (fail_allocation_from_ != 0 && bytes >= fail_allocation_from_) throw std::bad_alloc();
  real_.admit_allocation(bytes);
}

}  // namespace kelv::rt::io
