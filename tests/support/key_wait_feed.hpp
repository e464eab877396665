#pragma once
// The program's report of its key waits (runtime/terminal/key_wait_report.hpp), read from
// a FIFO of its own as the program writes it, so a test can wait until the program waits
// for a key. The FIFO's end tells that the program ended.

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kelv::test {

class KeyWaitFeed {
 public:
  // What the report told last.
  struct State {
    std::uint64_t records = 0;  // how many came, to wait for the next one
    bool ready = false;         // waiting for a key
    bool lent = false;          // a child program has the terminal
    bool ended = false;         // the program closed the report: it ended
    std::uint64_t keys = 0;     // keys read when it last became ready
    std::int64_t limit_ms = 0;  // and that wait's time limit, 0 for none
    std::chrono::steady_clock::time_point at;  // when that report came
    std::vector<std::string> rows;  // the text it showed then
  };
  using Clock = std::chrono::steady_clock;

  // Makes the FIFO at path and reads it from now on: a writer that opens it does not block.
  explicit KeyWaitFeed(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
    fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (fd_ < 0 || stop_ < 0) throw std::runtime_error("cannot read " + path_);
    reader_ = std::thread([this] { read_all(); });
  }
  ~KeyWaitFeed() {
    std::uint64_t one = 1;
    if (::write(stop_, &one, sizeof one) < 0) {
    }
    reader_.join();
    ::close(fd_);
    ::close(stop_);
    ::unlink(path_.c_str());
  }
  KeyWaitFeed(const KeyWaitFeed&) = delete;
  KeyWaitFeed& operator=(const KeyWaitFeed&) = delete;

  const std::string& path() const { return path_; }

  // Waits until done(state) holds or the deadline passes; the state then.
  template <typename Done>
  State wait(Done done, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return done(state_); });
    return state_;
  }
  State now() {
    std::lock_guard lock(mutex_);
    return state_;
  }

 private:
  // A writer that comes and goes shows as a hang-up; before any came, poll just waits.
  void read_all() {
    std::string pending;
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      char buf[8192];
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got > 0) {
        pending.append(buf, std::size_t(got));
        take_records(pending);
      } else if (got == 0 || (fds[0].revents & (POLLHUP | POLLERR))) {
        std::lock_guard lock(mutex_);
        state_.ended = true;
        state_.ready = state_.lent = false;
        ++state_.records;
        changed_.notify_all();
        return;
      }
    }
  }
  // Takes the complete records from the front of pending.
  void take_records(std::string& pending) {
    for (;;) {
      std::size_t eol = pending.find('\n');
      if (eol == std::string::npos) return;
      std::istringstream head(pending.substr(0, eol));
      std::string word;
      head >> word;
      State next = now();
      std::size_t used = eol + 1;
      if (word == "ready") {
        std::size_t count = 0;
        head >> next.keys >> next.limit_ms >> count;
        next.rows.clear();
        for (std::size_t i = 0; i < count; ++i) {
          std::size_t end = pending.find('\n', used);
          if (end == std::string::npos) return;  // the rest comes later
          next.rows.push_back(pending.substr(used, end - used));
          used = end + 1;
        }
        next.ready = true;
        next.lent = false;
        next.at = Clock::now();
      } else if (word == "lent" || word == "back") {
        next.ready = false;
        next.lent = word == "lent";
      }
      pending.erase(0, used);
      std::lock_guard lock(mutex_);
      ++next.records;
      state_ = std::move(next);
      changed_.notify_all();
    }
  }

  std::string path_;
  int fd_ = -1, stop_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_;
  std::thread reader_;
};

}  // namespace kelv::test
