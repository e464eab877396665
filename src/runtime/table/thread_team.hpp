#pragma once
// Threads kept waiting between passes, so that a pass over the table does not pay for
// starting a thread per core each time (as much as a fast pass itself on some hosts).
// One run at a time: a run asked for while another goes on, or wanting more threads than
// the team has, is refused, and the caller starts threads of its own as before.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelv::rt {

class ThreadTeam {
 public:
  // A team of `helpers` threads, started now.
  explicit ThreadTeam(std::size_t helpers);
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  // Runs work(0) on the caller's thread and work(1) to work(parts - 1) each on a thread of
  // the team, all at once, and returns true once all have ended; `work` must not throw.
  // False, with nothing run, while another run goes on or when parts - 1 > helpers.
  bool try_run(std::size_t parts, const std::function<void(std::size_t part)>& work);

 private:
  void serve(std::size_t helper);

  // True for the length of a run. Not a mutex: a run's own part may ask for a run in turn,
  // on the thread that holds it.
  std::atomic<bool> running_{false};
  // Rounds often follow closely and waking a thread is slow on some hosts, so a thread
  // watches these for a while before it sleeps on m_ and the conditions. round_ is odd
  // while a round is being set up: a helper that read work_ and parts_ between two equal
  // even values of it read that round's.
  std::mutex m_;
  std::condition_variable wake_, finished_;
  std::atomic<const std::function<void(std::size_t)>*> work_{nullptr};
  std::atomic<std::size_t> parts_{0};
  std::atomic<std::uint64_t> round_{0};
  std::atomic<std::size_t> unfinished_{0};
  std::atomic<bool> ending_{false};
  std::vector<std::thread> helpers_;
};

// The team the passes share: one thread fewer than pass_cores(), started at first use
// and kept until the process ends.
ThreadTeam& pass_team();

}  // namespace kelv::rt
