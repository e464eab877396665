#pragma once
// DBEDIT: a grid over the table of a work area, one record a line, in the area's
// controlling order and under its filter. The first row of the window carries the
// headings, the second a rule, the rest the records; columns that do not fit scroll
// sideways a column at a time. Only the records on screen are read.
//
// Keys: Up, Down, PgUp, PgDn, Ctrl-PgUp and Ctrl-PgDn (first and last record), Left,
// Right, Home and End (first and last column shown), Ctrl-Left and Ctrl-Right (the view
// one column over), Ctrl-Home and Ctrl-End (first and last column). The current cell
// stands in the enhanced colour, the rest in the standard one of the colour in force.
//
// The user function is called with a mode and the current column (from 1): kIdle when
// the grid has settled after a move and waits for a key, kHitTop or kHitBottom when a
// move tried to pass the first or the last record, kEmpty when there is no record to
// show, kException with any key the grid does not use (LASTKEY tells which). Its answer
// kAbort ends the grid, kContinue goes on and repaints the current line, kRefresh
// rereads every line from the current record. Without a user function Esc and Enter end
// the grid.

#include <functional>
#include <string>
#include <vector>

#include "runtime/expr/scope.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::rt {

namespace browse {
constexpr int kIdle = 0, kHitTop = 1, kHitBottom = 2, kEmpty = 3, kException = 4;
constexpr int kAbort = 0, kContinue = 1, kRefresh = 2;
}  // namespace browse

struct DbEdit {
  int top = 0, left = 0, bottom = 24, right = 79;  // the window, both corners included
  // Column expressions over the table's fields (any other name through the variables),
  // taken up to the first empty one.
  std::vector<std::string> columns;
  std::vector<std::string> headings;  // missing headings show the expression
  std::function<int(int mode, int column)> user_function;  // may be empty
  std::string procedure = "DBEDIT";  // what hot keys are told is waiting
};

// Runs the grid from the current record of `area` until the user function (or Esc)
// ends it; the area stands on the record of the current line. `variables` may be null.
// Raises as Expression for a column that does not parse.
void dbedit(Screen& screen, Keyboard& keyboard, WorkArea& area, expr::Scope* variables, const DbEdit& edit);

}  // namespace kelv::rt
