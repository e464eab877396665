#pragma once
// The 80x25 text screen of the run time: cells of a code-page-437 byte and an attribute,
// the colour in force, positioned output, clearing, framing, saving and restoring of
// rectangles, and the cursor. Coordinates are (row, column) from (0, 0); rectangles
// include both corners. Output outside the screen is clipped, never an error.

#include <string>
#include <string_view>

#include "runtime/screen/color.hpp"
#include "runtime/screen/frame.hpp"

namespace kelv::rt {

enum class BoxStyle { Single, Double };

class Screen {
 public:
  // Frames go to sink on refresh(). The screen starts blank in "W/N" with the cursor off.
  explicit Screen(FrameSink& sink);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Makes text (a colour string) the colour in force, applied over the current one;
  // returns the colour string that was in force (SETCOLOR).
  std::string set_color(std::string_view text);
  // The colour string in force.
  const std::string& color() const { return color_.text; }
  // The colour in force as attributes (standard, enhanced, ...).
  const ColorSpec& color_spec() const { return color_; }

  // Writes text (code page 437) from (row, col) in the standard colour; the cursor
  // ends after the text.
  void say(int row, int col, std::string_view text);
  // The same in the given attribute.
  void say(int row, int col, std::string_view text, std::uint8_t attr);

  // Fills the rectangle with blanks in the standard colour.
  void clear(int top, int left, int bottom, int right);
  // Clears the whole screen and puts the cursor at (0, 0).
  void clear_all();
  // Draws a single or double line frame on the rectangle's outermost rows and columns
  // in the standard colour; the interior is left alone.
  void box(int top, int left, int bottom, int right, BoxStyle style);

  // The rectangle as two bytes (character, attribute) per cell, row by row.
  std::string save(int top, int left, int bottom, int right) const;
  // Puts an image made by save() back at the rectangle; cells the image lacks stay.
  void restore(int top, int left, int bottom, int right, std::string_view image);
  // save() and restore() of the whole screen.
  std::string save_all() const { return save(0, 0, kScreenRows - 1, kScreenCols - 1); }
  void restore_all(std::string_view image) { restore(0, 0, kScreenRows - 1, kScreenCols - 1, image); }

  // Moves the cursor (kept on the screen); ROW() and COL() read it back.
  void set_cursor(int row, int col);
  int cursor_row() const { return frame_.cursor_row; }
  int cursor_col() const { return frame_.cursor_col; }
  // Shows or hides the cursor; cursor_visible() tells which.
  void show_cursor(bool on);
  bool cursor_visible() const { return frame_.cursor_visible; }

  // Attributes are read as a monochrome adapter shows them.
  void set_monochrome(bool on);

  // The cell at (row, col), which must be on the screen.
  const Cell& at(int row, int col) const { return frame_.at(row, col); }
  // All cells with the cursor, as refresh() hands them over.
  const TextFrame& frame() const { return frame_; }
  // Row row as UTF-8 text (80 characters, trailing blanks kept).
  std::string row_text(int row) const;
  // The whole screen as UTF-8 lines joined with '\n', trailing blanks and empty rows
  // removed (text_dump).
  std::string dump() const;
  // The attributes of the rectangle as attr_dump gives them.
  std::string attributes(int top, int left, int bottom, int right) const;

  // Hands the current cells to the sink when anything changed since the last refresh.
  void refresh();
  // Hands them over even when nothing changed (after the terminal showed something else).
  void repaint();

 private:
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr);

  FrameSink& sink_;
  TextFrame frame_;
  ColorSpec color_;
  bool dirty_ = true;
};

}  // namespace kelv::rt
