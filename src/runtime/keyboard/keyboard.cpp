/*
 * Serves inkey() and wait_key() through take(), which tries three queues in order before it waits
 * on the source. inkey() hands back whatever comes, while wait_key() first looks the key up among
 * the hot keys and runs a bound procedure. Both record the key as the last one.
 */
#include "runtime/keyboard/keyboard.hpp"

#include <cmath>

namespace kelv::rt {

Keyboard::Keyboard(KeySource& source, Clock& clock) : source_(source), clock_(clock) {}

void Keyboard::absorb_typed() {
  // Reads on when the queue is full, so surplus keys are lost: with a limit of 15, the 16th is
  // dropped.
  while (auto k = source_.read_key(0)) {
    if (typed_.size() < typeahead_) typed_.push_back(*k);
  }
}

bool Keyboard::take(std::int64_t timeout_ms, int& key) {
  if (before_wait_) before_wait_();
  absorb_typed();
  // arrived_ is filled only when typed_ is empty, so its keys are older than those typed later and
  // go first.
  for (auto* queue : {&stuffed_, &arrived_, &typed_}) {
    if (!queue->empty()) {
      key = queue->front();
      queue->pop_front();
      return true;
    }
  }
  if (timeout_ms == 0) return false;
  std::int64_t deadline = clock_.now_ms() + timeout_ms;
  for (;;) {
    // Worked out anew each time, as read_key() may return early without a key: 500 ms begun at
    // 1000 leaves 300 at 1200.
    std::int64_t left = timeout_ms < 0 ? -1 : deadline - clock_.now_ms();
    if (timeout_ms > 0 && left <= 0) return false;
    if (auto k = source_.read_key(left)) {
      key = *k;
      // What came in the same burst (a terminal sends a pasted or scripted word in one
      // write) was typed while this wait was on, so the one-key type-ahead does not cut it.
      while (auto more = source_.read_key(0)) arrived_.push_back(*more);
      return true;
    }
  }
}

int Keyboard::inkey() {
  int k = 0;
  if (!take(0, k)) return 0;
  last_key_ = k;
  return k;
}

int Keyboard::inkey(double seconds) {
  // Zero or less waits for ever; a tiny time such as 0.0004 s rounds to 0 and only polls.
  std::int64_t ms = seconds > 0 ? std::int64_t(std::llround(seconds * 1000)) : -1;
  int k = 0;
  if (!take(ms, k)) return 0;
  last_key_ = k;
  return k;
}

int Keyboard::wait_key(const Wait& wait, double seconds) {
  timed_out_ = false;
  std::int64_t ms = seconds > 0 ? std::int64_t(std::llround(seconds * 1000)) : -1;
  int k = 0;
  if (!take(ms, k)) {
    timed_out_ = true;
    return 0;
  }
  last_key_ = k;
  auto it = hot_keys_.find(k);
  if (it == hot_keys_.end()) return k;
  HotKey procedure = it->second;  // the procedure may rebind its own key
  if (wait.before_hot_key) wait.before_hot_key();
  procedure(HotKeyCall{wait.procedure, 0, wait.variable});
  return 0;
}

void Keyboard::stuff(const std::vector<int>& keys) {
  clear();
  stuffed_.assign(keys.begin(), keys.end());
}

void Keyboard::stuff(std::string_view text) {
  std::vector<int> keys;
  for (unsigned char c : text) keys.push_back(c);
  stuff(keys);
}

void Keyboard::clear() {
  stuffed_.clear();
  arrived_.clear();
  typed_.clear();
  while (source_.read_key(0)) {
  }
}

void Keyboard::set_typeahead(std::size_t keys) { typeahead_ = keys < 1 ? 1 : keys; }

void Keyboard::bind(int key, HotKey procedure) {
  if (procedure) hot_keys_[key] = std::move(procedure);
  else hot_keys_.erase(key);
}

void Keyboard::unbind(int key) { hot_keys_.erase(key); }

bool Keyboard::is_bound(int key) const { return hot_keys_.count(key) != 0; }

HotKey Keyboard::binding(int key) const {
  auto it = hot_keys_.find(key);
  // Giving this empty function back to bind() unbinds, so saving and restoring also works for an
  // unbound key.
  return it == hot_keys_.end() ? HotKey() : it->second;
}

}  // namespace kelv::rt
