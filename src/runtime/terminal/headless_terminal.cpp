/*
 * Plays queued keys against the clock: read_key takes the front key or lets the timeout pass,
 * while present keeps the latest frame for text to dump.
 */
#include "runtime/terminal/headless_terminal.hpp"

#include "runtime/screen/text_dump.hpp"

namespace kelv::rt {

HeadlessTerminal::HeadlessTerminal(Clock& clock) : clock_(clock) {}

void HeadlessTerminal::type(const std::vector<int>& keys, std::int64_t after_ms) {
  // Only the first key carries the delay; the rest follow at once.
  for (std::size_t i = 0; i < keys.size(); ++i) script_.push_back({keys[i], i == 0 ? after_ms : 0, false});
}

void HeadlessTerminal::type_ahead(const std::vector<int>& keys) {
  for (int k : keys) script_.push_back({k, 0, true});
}

void HeadlessTerminal::type(std::string_view text) {
  std::vector<int> keys;
  for (unsigned char c : text) keys.push_back(c);
  type(keys);
}

void HeadlessTerminal::present(const Frame& frame) {
  frame_ = frame;
  ++frames_;
}

std::optional<int> HeadlessTerminal::read_key(std::int64_t timeout_ms) {
  if (script_.empty()) {
    if (timeout_ms < 0) throw ScriptExhausted();
    clock_.sleep_ms(timeout_ms);
    return std::nullopt;
  }
  Scripted& next = script_.front();
  // A poll sees only a type_ahead key at the front; typed keys need a wait, even with no delay.
  if (timeout_ms == 0 && !next.ahead) return std::nullopt;
  if (timeout_ms > 0 && next.after_ms > timeout_ms) {
    clock_.sleep_ms(timeout_ms);
    // A key due in 500 ms keeps 300 after a 200 ms wait.
    next.after_ms -= timeout_ms;
    return std::nullopt;
  }
  clock_.sleep_ms(next.after_ms);
  int k = next.key;
  script_.pop_front();
  return k;
}

std::string HeadlessTerminal::text() const {
  const auto* t = std::get_if<TextFrame>(&frame_);
  return t ? text_dump(*t) : "";
}

}  // namespace kelv::rt
