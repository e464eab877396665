#pragma once
// The terminal of the tests: keys come from a script, and what was last presented is
// kept for the test to read. Waiting for a scripted key that comes later moves the
// clock on; waiting forever with an empty script is a fault of the test and throws.

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock/clock.hpp"
#include "runtime/terminal/terminal.hpp"

namespace kelv::rt {

class ScriptExhausted : public std::logic_error {
 public:
  ScriptExhausted() : std::logic_error("headless terminal: waiting for a key with none scripted") {}
};

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(Clock& clock);

  // Keys the user types when the program next waits, after_ms after the wait begins.
  void type(const std::vector<int>& keys, std::int64_t after_ms = 0);
  // Keys already typed, visible even to a look that does not wait.
  void type_ahead(const std::vector<int>& keys);
  // Text typed one key per character (code page 437 bytes).
  void type(std::string_view text);
  // Scripted keys not yet taken.
  std::size_t keys_left() const { return script_.size(); }

  // Keeps frame as the last one presented.
  void present(const Frame& frame) override;
  // The next scripted key, moving the clock on by its delay (or by timeout_ms when it
  // comes later). Throws ScriptExhausted for an endless wait with no key left.
  std::optional<int> read_key(std::int64_t timeout_ms) override;
  // Counts the rings.
  void bell() override { ++bells_; }
  // Record that a child program has the terminal.
  void suspend() override { suspended_ = true; }
  void resume() override { suspended_ = false; }

  // The last frame presented (blank before the first), how many were, bells rung, and
  // whether a child program has the terminal now.
  const Frame& last_frame() const { return frame_; }
  int frames() const { return frames_; }
  int bells() const { return bells_; }
  bool suspended() const { return suspended_; }
  // The last text frame as 25 UTF-8 lines without trailing blanks ("" for other frames).
  std::string text() const;

 private:
  struct Scripted {
    int key;
    std::int64_t after_ms;
    bool ahead;
  };
  Clock& clock_;
  std::deque<Scripted> script_;
  Frame frame_ = BlankFrame{};
  int frames_ = 0, bells_ = 0;
  bool suspended_ = false;
};

}  // namespace kelv::rt
