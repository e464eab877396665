#pragma once
// The switches shared by every read and menu of the input service. (There is no break
// key to switch: Alt-C is always an ordinary key.)

namespace kelv::rt {

struct InputModes {
  bool insert = false;   // READINSERT: typing inserts instead of overwriting, in all fields
  bool escape = true;    // SET ESCAPE: Esc ends a read (else it is ignored there)
  bool confirm = false;  // SET CONFIRM: typing past a field's end does not leave it
  bool wrap = false;     // SET WRAP: light-bar menus wrap from the last prompt to the first
  bool bell = false;     // SET BELL: ring when a field fills or refuses a key
};

}  // namespace kelv::rt
