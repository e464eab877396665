#pragma once
// Turns the bytes a terminal sends (UTF-8 text, escape sequences of xterm, tmux, rxvt
// and the Linux console, ESC followed by a key for Alt) into the keyboard's key codes.
// A lone Esc is told from the start of a sequence by time: the caller calls flush() when
// no further byte came within a short delay.

#include <cstdint>
#include <deque>
#include <string>

namespace kelv::rt {

class KeyDecoder {
 public:
  // Takes the next byte; completed keys queue up for next_key().
  void feed(std::uint8_t byte);
  // No more bytes came for a while: what is pending counts as typed on its own
  // (a lone Esc; an unknown sequence is dropped).
  void flush();
  // True while bytes wait for the rest of a sequence.
  bool pending() const { return !buffer_.empty(); }
  // True when a key is ready.
  bool has_key() const { return !keys_.empty(); }
  // The oldest decoded key; has_key() must be true.
  int next_key();

 private:
  void decode();
  bool decode_escape();  // true when buffer_ was consumed or must wait for more

  std::string buffer_;
  bool skipping_ = false;  // inside an overlong sequence, up to its final byte
  std::deque<int> keys_;
};

}  // namespace kelv::rt
