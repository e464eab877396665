#pragma once
// The keyboard service's key codes, as INKEY() and LASTKEY() give them: a typed
// character is its code page 437 byte; the keys below have their own numbers.

namespace kelv::rt::key {

constexpr int kNone = 0;  // no key (time-out); also a key that only wakes a wait
constexpr int kHome = 1, kCtrlRight = 2, kPgDn = 3, kRight = 4, kUp = 5, kEnd = 6;
constexpr int kDel = 7, kBackspace = 8, kTab = 9, kCtrlEnter = 10, kEnter = 13;
constexpr int kPgUp = 18, kLeft = 19, kIns = 22, kCtrlW = 23, kCtrlEnd = 23, kDown = 24;
constexpr int kCtrlY = 25, kCtrlLeft = 26, kEsc = 27, kF1 = 28, kCtrlHome = 29;
constexpr int kCtrlPgDn = 30, kCtrlPgUp = 31, kCtrlBackspace = 127;
constexpr int kShiftTab = 271;
constexpr int kF11 = -40, kF12 = -41;

// F2 is -1 ... F10 is -9; F1 is kF1.
constexpr int function_key(int n) { return n == 1 ? kF1 : n == 11 ? kF11 : n == 12 ? kF12 : 1 - n; }
// Shift-F1 -10 ... Shift-F10 -19, Ctrl-F1 -20 ..., Alt-F1 -30 ...
constexpr int shift_function_key(int n) { return -9 - n; }
constexpr int ctrl_function_key(int n) { return -19 - n; }
constexpr int alt_function_key(int n) { return -29 - n; }

// Alt with a letter: 256 plus the letter's PC scan code (Alt-C 302, Alt-P 281, ...).
constexpr int alt_letter(char letter) {
  constexpr int scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  char up = letter >= 'a' && letter <= 'z' ? char(letter - 32) : letter;
  return up >= 'A' && up <= 'Z' ? 256 + scan[up - 'A'] : 0;
}
constexpr int kAltC = alt_letter('C');
constexpr int kAltP = alt_letter('P');

// Alt with a digit: Alt-1 376 ... Alt-9 384, Alt-0 385.
constexpr int alt_digit(char d) { return d == '0' ? 385 : 375 + (d - '0'); }

}  // namespace kelv::rt::key
