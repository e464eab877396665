#pragma once
// Input fields and the read (@ ... GET and READ). Fields wait in a pending list until
// read; the read edits them in order and ends on Enter past the last field, PgUp, PgDn,
// Ctrl-W, or Esc while the escape switch is on (the current field then gets back the
// value it had when the cursor came to it). LASTKEY tells which key ended it. A hot key
// pressed during the read finds the value being typed already stored in its variable,
// and what the procedure leaves in the variable is shown when the read goes on.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/input_modes.hpp"
#include "runtime/input/picture.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"

namespace kelv::rt {

class Reader {
 public:
  Reader(Screen& screen, Keyboard& keyboard, InputModes& modes);
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // @ row, col GET value PICTURE picture: adds a pending field over value (which must
  // outlive the read) and shows it in the enhanced colour. name is what hot keys are
  // told is being read.
  void get(int row, int col, std::string& value, std::string_view picture = "",
           std::string name = "");
  // The same over a number: shown right-aligned in the picture's width (10 columns and
  // the picture's decimals without one); the first key that is not a cursor key clears
  // the field, and the number typed is stored when the field is left.
  void get(int row, int col, double& value, std::string_view picture = "", std::string name = "");
  // READ: edits the pending fields, then drops them. procedure is the name hot keys are
  // told is waiting. Returns the key that ended the read (LASTKEY); 0 with no fields.
  int read(std::string_view procedure);
  // CLEAR GETS: drops the pending fields unread.
  void clear_gets() { fields_.clear(); }
  // True while fields wait to be read.
  bool has_gets() const { return !fields_.empty(); }

 private:
  struct Field {
    int row, col;
    std::string* value;  // a text field, or
    double* number;      // a numeric one
    Picture picture;
    std::string name;
    std::uint8_t attr;
  };
  class Editor;

  void show(const Field& f, const std::string& buffer, int scroll) const;
  std::string buffer_of(const Field& f) const;
  static void store(const Field& f, const std::string& buffer);

  Screen& screen_;
  Keyboard& keyboard_;
  InputModes& modes_;
  std::vector<Field> fields_;
};

}  // namespace kelv::rt
