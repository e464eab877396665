#pragma once
// Positioned output as a line printer takes it. The head starts at the top left of a
// page (row 0, column 0). Text put on the head's row goes into the line being made, at its
// column (blanks fill the gap, later text written over earlier); moving to a lower row
// ends that line with CR LF and adds an empty line (CR LF) for every row passed over. A
// form feed ends the line being made (if any) and the page with FF; a row above the head's
// begins a new page first. Each call gives the bytes that are ready for the printer.

#include <string>
#include <string_view>

namespace kelv::rt {

class PrintHead {
 public:
  // @ row, col SAY text: the lines ended on the way to row.
  std::string say(int row, int col, std::string_view text);
  // EJECT: the line being made, then FF; the head is at the top of a new page.
  std::string eject();
  // The line being made, ended, so that nothing is held back; the head stays on the row
  // below it.
  std::string flush();
  // Back to the top left of a page, dropping anything not yet given out.
  void reset();

  int row() const { return row_; }

 private:
  std::string end_line();

  int row_ = 0;
  std::string line_;
};

}  // namespace kelv::rt
