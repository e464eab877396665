#pragma once
// The keyboard service: key waits with and without a time-out, LASTKEY, the keyboard
// buffer (KEYBOARD stuffing ahead of typed keys, a bounded type-ahead) and hot keys,
// procedures bound to key codes that run inside the waits of the read, menus and lists.
// There is no break key: Alt-C is an ordinary key.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock/clock.hpp"
#include "runtime/terminal/key_source.hpp"

namespace kelv::rt {

// What a hot-key procedure is told: who was waiting, and for which variable.
struct HotKeyCall {
  std::string procedure;  // upper-case name of the waiting procedure, e.g. "POPONE"
  int line = 0;
  std::string variable;   // the variable being read, "" outside a read
};
using HotKey = std::function<void(const HotKeyCall&)>;

// A wait that honours hot keys.
struct Wait {
  std::string procedure;
  std::string variable;
  // Runs before a hot key (the read stores the value being typed here).
  std::function<void()> before_hot_key;
};

class Keyboard {
 public:
  Keyboard(KeySource& source, Clock& clock);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // INKEY(): the next key if one is waiting, else 0. Sets LASTKEY when a key comes.
  int inkey();
  // INKEY(seconds): waits up to seconds for a key (0: until one comes); 0 on time-out.
  // Hot keys do not run here: a bound key is returned like any other.
  int inkey(double seconds);
  // The wait of an input service: returns the next key that is not bound, or 0 right
  // after a bound key's procedure ran (so the waiting service redraws itself). With
  // seconds > 0, returns 0 also when no key came in time (timed_out() tells).
  int wait_key(const Wait& wait, double seconds = 0);
  // True when the last wait_key() ended because its time ran out.
  bool timed_out() const { return timed_out_; }

  // LASTKEY(): the last key taken by any wait.
  int last_key() const { return last_key_; }
  // Sets LASTKEY without a key (a read that ends for another reason).
  void set_last_key(int key) { last_key_ = key; }

  // KEYBOARD: empties the buffer, then puts keys in it ahead of anything typed later.
  void stuff(const std::vector<int>& keys);
  // KEYBOARD with a text: one key per character.
  void stuff(std::string_view text);
  // CLEAR TYPEAHEAD: empties the buffer.
  void clear();
  // How many typed keys are kept while no wait takes them (at least 1); stuffed keys
  // and keys that came in one burst with a key a wait took do not count.
  void set_typeahead(std::size_t keys);

  // SET KEY key TO procedure; an empty function unbinds.
  void bind(int key, HotKey procedure);
  void unbind(int key);
  // True while key has a procedure.
  bool is_bound(int key) const;
  // The procedure bound to key, empty when none (to put a binding back later).
  HotKey binding(int key) const;

  // Runs before every wait (the screen shows itself here).
  void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }

 private:
  // Next key from the buffer or the source, waiting up to timeout_ms (negative: forever).
  bool take(std::int64_t timeout_ms, int& key);
  void absorb_typed();

  KeySource& source_;
  Clock& clock_;
  std::deque<int> stuffed_;  // KEYBOARD keys, taken before typed ones
  std::deque<int> arrived_;  // keys that came together with the one a wait took
  std::deque<int> typed_;    // keys typed while no wait took them
  std::size_t typeahead_ = 15;
  std::map<int, HotKey> hot_keys_;
  std::function<void()> before_wait_;
  int last_key_ = 0;
  bool timed_out_ = false;
};

}  // namespace kelv::rt
