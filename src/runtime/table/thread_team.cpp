#include "runtime/table/thread_team.hpp"

#include <chrono>

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {
namespace {

// About what waking a sleeping thread takes on some hosts: a thread watches this long
// for what it waits for before it sleeps.
constexpr auto kWatch = std::chrono::microseconds(300);

// Until ready() or kWatch has passed.
template <typename Ready>
void watch_for(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (unsigned i = 1; !ready(); ++i) {
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

}  // namespace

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
    const auto begun = [&] {
      const std::uint64_t round = round_.load(std::memory_order_acquire);
      return round != seen && round % 2 == 0;
    };
    // Not before the first round: a thread watching while the others are being started
    // slows their start more than the wake costs.
    if (seen != 0) watch_for([&] { return begun() || ending_.load(std::memory_order_relaxed); });
    if (!begun()) {
      std::unique_lock<std::mutex> lock(m_);
      wake_.wait(lock, [&] { return ending_ || begun(); });
    }
    if (ending_) return;
    const std::uint64_t round = round_.load(std::memory_order_acquire);
    if (round % 2 != 0 || round == seen) continue;  // the next one is being set up
    const std::size_t parts = parts_.load(std::memory_order_relaxed);
    const std::function<void(std::size_t)>* work = work_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (round_.load(std::memory_order_relaxed) != round) continue;  // a newer round came: look again
    seen = round;
    if (helper + 1 >= parts) continue;
    (*work)(helper + 1);
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // Through m_, so that a caller about to sleep is asleep when told.
      { const std::lock_guard<std::mutex> lock(m_); }
      finished_.notify_one();
    }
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
    const std::uint64_t round = round_.load(std::memory_order_relaxed);
    round_.store(round + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    work_.store(&work, std::memory_order_relaxed);
    parts_.store(parts, std::memory_order_relaxed);
    unfinished_.store(parts - 1, std::memory_order_relaxed);
    round_.store(round + 2, std::memory_order_release);
  }
  if (parts > 1) wake_.notify_all();
  work(0);
  const auto finished = [&] { return unfinished_.load(std::memory_order_acquire) == 0; };
  watch_for(finished);
  if (!finished()) {
    std::unique_lock<std::mutex> lock(m_);
    finished_.wait(lock, finished);
  }
  return true;
}

ThreadTeam& pass_team() {
  // Never ended: a process forked from this one has none of its threads to wait for.
  static ThreadTeam& team = *new ThreadTeam(pass_cores() - 1);
  return team;
}

}  // namespace kelv::rt
