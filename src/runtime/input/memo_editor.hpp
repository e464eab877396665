#pragma once
// MEMOEDIT: a text editor (or viewer) in a window of the screen. The text is code page
// 437 bytes; a hard line break is CR LF, and where the editor wraps a line at the
// window's width it keeps its own soft break (bytes 141, 10) in the text it returns, so
// another reader sees the lines as shown. Soft breaks in the text handed in are taken
// out and the text wrapped again.
//
// Keys: the cursor keys, Home and End (of the line), PgUp and PgDn (a window's height),
// Ctrl-Home (the first line shown), Ctrl-PgUp and Ctrl-PgDn (start and end of the text),
// Ctrl-Left and Ctrl-Right (by words); when editing also Backspace, Del, Ctrl-Y (delete the line),
// Ctrl-T (delete the word to the right), Enter (a new line in insert mode; in overwrite
// mode the start of the next line) and Ins, which toggles the insert mode all input
// shares. Ctrl-W (code 23, also Ctrl-End) ends and returns the text; Esc ends at once and
// returns the text as handed in. LASTKEY tells which. Hot keys run inside the wait.
//
// The user function, when there is one, is called with mode 3 at start-up until it
// returns 0, with mode 0 when no key waits, and with mode 1 (text unchanged so far) or
// 2 (changed) for Ctrl-Y, Ctrl-T, Ins, Ctrl-W, Esc and keys the editor has no use for.
// Its answer 0 lets the key do what it does, 32 ignores it, and 1 to 31 does what that
// key code does instead.

#include <functional>
#include <string>
#include <string_view>

#include "runtime/input/input_modes.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"

namespace kelv::rt {

inline constexpr char kSoftBreak = '\x8D';

struct MemoEdit {
  std::string text;
  int top = 0, left = 0, bottom = 24, right = 79;  // the window, both corners included
  bool editing = true;                            // false: a viewer
  std::function<int(int mode)> user_function;     // may be empty
  std::string procedure = "MEMOEDIT";             // what hot keys are told is waiting
};

// Runs the editor in the colour in force and returns the text (see above).
std::string memoedit(Screen& screen, Keyboard& keyboard, InputModes& modes, const MemoEdit& edit);

}  // namespace kelv::rt
