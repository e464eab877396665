#include "runtime/keyboard/key_decoder.hpp"

#include <cctype>
#include <cstdlib>

#include "runtime/keyboard/key_codes.hpp"
#include "runtime/screen/cp437.hpp"

namespace kelv::rt {
namespace {

constexpr char kEscChar = 0x1B;

// xterm modifier parameter: 2 shift, 3 alt, 5 ctrl (and their sums plus one).
enum class Mod { None, Shift, Alt, Ctrl };

Mod modifier(int param) {
  if (param <= 1) return Mod::None;
  int bits = param - 1;
  if (bits & 4) return Mod::Ctrl;
  if (bits & 2) return Mod::Alt;
  if (bits & 1) return Mod::Shift;
  return Mod::None;
}

int function_with(int n, Mod m) {
  if (n > 10) return key::function_key(n);
  switch (m) {
    case Mod::Shift: return key::shift_function_key(n);
    case Mod::Ctrl: return key::ctrl_function_key(n);
    case Mod::Alt: return key::alt_function_key(n);
    default: return key::function_key(n);
  }
}

// A cursor key, with Ctrl where the keyboard has a code for it.
int cursor_with(int plain, Mod m) {
  if (m != Mod::Ctrl) return plain;
  switch (plain) {
    case key::kLeft: return key::kCtrlLeft;
    case key::kRight: return key::kCtrlRight;
    case key::kHome: return key::kCtrlHome;
    case key::kEnd: return key::kCtrlEnd;
    case key::kPgUp: return key::kCtrlPgUp;
    case key::kPgDn: return key::kCtrlPgDn;
    default: return plain;
  }
}

int letter_final(char f, Mod m) {
  switch (f) {
    case 'A': return cursor_with(key::kUp, m);
    case 'B': return cursor_with(key::kDown, m);
    case 'C': return cursor_with(key::kRight, m);
    case 'D': return cursor_with(key::kLeft, m);
    case 'H': return cursor_with(key::kHome, m);
    case 'F': return cursor_with(key::kEnd, m);
    case 'Z': return key::kShiftTab;
    case 'P': return function_with(1, m);
    case 'Q': return function_with(2, m);
    case 'R': return function_with(3, m);
    case 'S': return function_with(4, m);
    case 'M': return key::kEnter;  // keypad Enter in application mode
    default: return key::kNone;
  }
}

int tilde_final(int n, Mod m) {
  switch (n) {
    case 1: case 7: return cursor_with(key::kHome, m);
    case 2: return key::kIns;
    case 3: return key::kDel;
    case 4: case 8: return cursor_with(key::kEnd, m);
    case 5: return cursor_with(key::kPgUp, m);
    case 6: return cursor_with(key::kPgDn, m);
    case 11: case 12: case 13: case 14: case 15: return function_with(n - 10, m);
    case 17: case 18: case 19: case 20: case 21: return function_with(n - 11, m);
    case 23: return key::kF11;
    case 24: return key::kF12;
    default: return key::kNone;
  }
}

int control_byte(std::uint8_t b) {
  switch (b) {
    case 0x7F: return key::kBackspace;
    case 0x0A: return key::kCtrlEnter;
    default: return b;  // Ctrl-letters 1 to 26 keep their numbers; 13 Enter, 9 Tab, 8 Backspace
  }
}

int utf8_length(std::uint8_t lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte) {
  buffer_ += char(byte);
  decode();
}

void KeyDecoder::flush() {
  skipping_ = false;
  if (buffer_ == std::string(1, kEscChar)) keys_.push_back(key::kEsc);
  buffer_.clear();
}

int KeyDecoder::next_key() {
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::decode() {
  while (!buffer_.empty()) {
    auto lead = static_cast<std::uint8_t>(buffer_[0]);
    if (skipping_) {
      skipping_ = !(lead >= 0x40 && lead <= 0x7E);
      buffer_.erase(0, 1);
      continue;
    }
    if (lead == std::uint8_t(kEscChar)) {
      if (!decode_escape()) return;
      continue;
    }
    if (lead < 0x80) {
      keys_.push_back(lead < 0x20 || lead == 0x7F ? control_byte(lead) : lead);
      buffer_.erase(0, 1);
      continue;
    }
    std::size_t len = utf8_length(lead);
    if (len == 1) {  // a stray continuation byte
      buffer_.erase(0, 1);
      continue;
    }
    if (buffer_.size() < len) return;
    std::string cp437 = cp437::from_utf8(buffer_.substr(0, len));
    if (!cp437.empty() && cp437 != "?") keys_.push_back(static_cast<std::uint8_t>(cp437[0]));
    buffer_.erase(0, len);
  }
}

// Decodes the sequence at the start of buffer_. Returns false while more bytes are
// needed; true when it consumed something.
bool KeyDecoder::decode_escape() {
  if (buffer_.size() < 2) return false;
  char second = buffer_[1];
  if (second == '[' || second == 'O') {
    if (second == '[' && buffer_.size() >= 3 && buffer_[2] == '[') {  // Linux console F1-F5
      if (buffer_.size() < 4) return false;
      char f = buffer_[3];
      if (f >= 'A' && f <= 'E') keys_.push_back(key::function_key(f - 'A' + 1));
      buffer_.erase(0, 4);
      return true;
    }
    // Parameter and intermediate bytes (0x20-0x3F) run up to the final byte, so a
    // report such as "\x1b[?1;2c" or a mouse or focus event is dropped whole instead of
    // leaving its tail to be typed.
    std::size_t i = 2;
    while (i < buffer_.size() && static_cast<unsigned char>(buffer_[i]) >= 0x20 &&
           static_cast<unsigned char>(buffer_[i]) <= 0x3F)
      ++i;
    if (i >= buffer_.size()) {
      if (buffer_.size() > 32) {  // no key is this long: drop it up to its final byte
        buffer_.clear();
        skipping_ = true;
        return true;
      }
      return false;
    }
    char final = buffer_[i];
    std::string params = buffer_.substr(2, i - 2);
    buffer_.erase(0, i + 1);
    if (params.find_first_not_of("0123456789;") != std::string::npos) return true;
    int first = std::atoi(params.c_str());
    int mod_param = 1;
    if (auto semi = params.find(';'); semi != std::string::npos) mod_param = std::atoi(params.c_str() + semi + 1);
    Mod m = modifier(mod_param);
    int k = final == '~' ? tilde_final(first, m) : letter_final(final, m);
    if (k != key::kNone) keys_.push_back(k);
    return true;
  }
  if (second == kEscChar) {  // Esc typed twice: the first stands alone
    keys_.push_back(key::kEsc);
    buffer_.erase(0, 1);
    return true;
  }
  auto c = static_cast<std::uint8_t>(second);
  int k = key::kNone;
  if (std::isalpha(c)) k = key::alt_letter(char(c));
  else if (std::isdigit(c)) k = key::alt_digit(char(c));
  if (k != key::kNone) {
    keys_.push_back(k);
    buffer_.erase(0, 2);
  } else {  // Esc followed by an ordinary key
    keys_.push_back(key::kEsc);
    buffer_.erase(0, 1);
  }
  return true;
}

}  // namespace kelv::rt
