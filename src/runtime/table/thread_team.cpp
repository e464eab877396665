#include "runtime/table/thread_team.hpp"

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

ThreadTeam::ThreadTeam(std::size_t helpers) {
  helpers_.reserve(helpers);
  for (std::size_t h = 0; h < helpers; ++h) helpers_.emplace_back([this, h] { serve(h); });
}

ThreadTeam::~ThreadTeam() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void ThreadTeam::serve(std::size_t helper) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(std::size_t)>* work = nullptr;
    {
      std::unique_lock<std::mutex> lock(m_);
      wake_.wait(lock, [&] { return ending_ || round_ != seen; });
      if (ending_) return;
      seen = round_;
      if (helper + 1 >= parts_) continue;
      work = work_;
    }
    (*work)(helper + 1);
    bool last = false;
    {
      const std::lock_guard<std::mutex> lock(m_);
      last = --unfinished_ == 0;
    }
    if (last) finished_.notify_one();
  }
}

bool ThreadTeam::try_run(std::size_t parts, const std::function<void(std::size_t part)>& work) {
  if (parts == 0 || parts - 1 > helpers_.size()) return false;
  bool idle = false;
  if (!running_.compare_exchange_strong(idle, true, std::memory_order_acquire)) return false;
  struct Ended {
    std::atomic<bool>& running;
    ~Ended() { running.store(false, std::memory_order_release); }
  } const ended{running_};
  {
    const std::lock_guard<std::mutex> lock(m_);
    work_ = &work;
    parts_ = parts;
    unfinished_ = parts - 1;
    ++round_;
  }
  if (parts > 1) wake_.notify_all();
  work(0);
  std::unique_lock<std::mutex> lock(m_);
  finished_.wait(lock, [&] { return unfinished_ == 0; });
  return true;
}

ThreadTeam& pass_team() {
  // Never ended: a process forked from this one has none of its threads to wait for.
  static ThreadTeam& team = *new ThreadTeam(pass_cores() - 1);
  return team;
}

}  // namespace kelv::rt
