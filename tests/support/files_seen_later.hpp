#pragma once
// The host's files as a program sees them after time has passed: each call of pass()
// moves the time on by that much at once, so a file's state read now lies that far after
// every change made before the call, and changes made after it are as fresh as ever. The
// file states' two-second rule is tested without waiting two seconds.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/io/file_system.hpp"

namespace kelv::test {

class FilesSeenLater final : public rt::io::FileSystem {
 public:
  void pass(std::chrono::nanoseconds time) { steps_.push_back({real_now(), time.count()}); }

  std::unique_ptr<rt::io::File> open(const std::string& path, rt::io::OpenMode mode) override {
    return std::make_unique<SeenLater>(real_.open(path, mode), *this);
  }
  bool exists(const std::string& path) override { return real_.exists(path); }
  bool is_directory(const std::string& path) override { return real_.is_directory(path); }
  void remove(const std::string& path) override { real_.remove(path); }
  void rename(const std::string& from, const std::string& to) override { real_.rename(from, to); }
  std::vector<rt::io::DirEntry> list(const std::string& dir) override { return real_.list(dir); }
  void make_directory(const std::string& path) override { real_.make_directory(path); }
  std::uint64_t free_space(const std::string& path) override { return real_.free_space(path); }
  rt::io::FileKind kind(const std::string& path) override { return real_.kind(path); }
  std::string resolve_links(const std::string& path) override { return real_.resolve_links(path); }
  bool same_file(const std::string& a, const std::string& b) override { return real_.same_file(a, b); }

 private:
  static std::int64_t real_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // A real time on the moved clock: moved by every step taken before it.
  std::int64_t seen(std::int64_t real) const {
    for (const auto& [at, by] : steps_) real += real > at ? by : 0;
    return real;
  }
  std::int64_t seen_now() const {
    std::int64_t now = real_now();
    for (const auto& step : steps_) now += step.second;
    return now;
  }

  class SeenLater final : public rt::io::File {
   public:
    using rt::io::File::write_at;
    SeenLater(std::unique_ptr<rt::io::File> real, FilesSeenLater& owner) : real_(std::move(real)), owner_(owner) {}
    std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override { return real_->read_at(offset, buf, n); }
    void write_at(std::uint64_t offset, const void* buf, std::size_t n) override { real_->write_at(offset, buf, n); }
    std::uint64_t size() override { return real_->size(); }
    void truncate(std::uint64_t size) override { real_->truncate(size); }
    void sync() override { real_->sync(); }
    rt::io::FileState state() override {
      rt::io::FileState s = real_->state();
      if (!rt::io::known(s)) return s;
      s.modified_ns = owner_.seen(s.modified_ns);
      s.changed_ns = owner_.seen(s.changed_ns);
      s.taken_ns = owner_.seen_now();
      return s;
    }

   private:
    std::unique_ptr<rt::io::File> real_;
    FilesSeenLater& owner_;
  };

  rt::io::FileSystem& real_ = rt::io::host_file_system();
  std::vector<std::pair<std::int64_t, std::int64_t>> steps_;  // when, in real time, and by how much
};

}  // namespace kelv::test
