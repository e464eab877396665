/*
 * Keeps one text frame in memory and hands it to the sink on request. Text, clearing, frames and
 * restored images all reach the cells through put(), which clips and sets dirty_ when a cell
 * really changes; the cursor and monochrome setters set the same flag. refresh() presents the
 * frame only when the flag is set, and repaint() presents it regardless and resets the flag.
 */
#include "runtime/screen/screen.hpp"

#include <algorithm>

#include "runtime/screen/text_dump.hpp"

namespace kelv::rt {

Screen::Screen(FrameSink& sink) : sink_(sink) {
  color_ = parse_color("W/N,N/W,N,N,N/W", ColorSpec{});
}

std::string Screen::set_color(std::string_view text) {
  // Copied out first, because the assignment below replaces color_ together with its text.
  std::string previous = color_.text;
  color_ = parse_color(text, color_);
  return previous;
}

void Screen::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  // Clipping is done per cell, so callers can pass text or rectangles that lie partly off the
  // screen and the visible part is still drawn.
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return;
  Cell& cell = frame_.at(row, col);
  if (cell.ch != ch || cell.attr != attr) {
    cell = {ch, attr};
    dirty_ = true;
  }
}

void Screen::say(int row, int col, std::string_view text) { say(row, col, text, color_.standard()); }

void Screen::say(int row, int col, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) put(row, col + int(i), std::uint8_t(text[i]), attr);
  // Ten characters from column 75 would leave the cursor at 85; it stops at 79 instead, and
  // set_cursor() clamps the row as well.
  set_cursor(row, std::min<int>(col + int(text.size()), kScreenCols - 1));
}

void Screen::clear(int top, int left, int bottom, int right) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) put(r, c, ' ', color_.standard());
}

void Screen::clear_all() {
  clear(0, 0, kScreenRows - 1, kScreenCols - 1);
  set_cursor(0, 0);
}

void Screen::box(int top, int left, int bottom, int right, BoxStyle style) {
  // Corners top-left, top-right, bottom-left, bottom-right; then horizontal, vertical.
  static constexpr std::uint8_t kDouble[] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
  static constexpr std::uint8_t kSingle[] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
  const std::uint8_t* g = style == BoxStyle::Double ? kDouble : kSingle;
  std::uint8_t a = color_.standard();
  for (int c = left + 1; c < right; ++c) {
    put(top, c, g[4], a);
    put(bottom, c, g[4], a);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, g[5], a);
    put(r, right, g[5], a);
  }
  // The corners come last: when top equals bottom, the lower pair overwrites the upper one.
  put(top, left, g[0], a);
  put(top, right, g[1], a);
  put(bottom, left, g[2], a);
  put(bottom, right, g[3], a);
}

std::string Screen::save(int top, int left, int bottom, int right) const {
  std::string image;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      bool inside = r >= 0 && r < kScreenRows && c >= 0 && c < kScreenCols;
      // A cell off the screen is saved as a default blank, so the image keeps two bytes for each
      // cell and restore() stays in step.
      Cell cell = inside ? frame_.at(r, c) : Cell{};
      image += char(cell.ch);
      image += char(cell.attr);
    }
  return image;
}

void Screen::restore(int top, int left, int bottom, int right, std::string_view image) {
  std::size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c, i += 2) {
      // Stops at the first cell without both of its bytes; an odd last byte is ignored.
      if (i + 1 >= image.size()) return;
      put(r, c, std::uint8_t(image[i]), std::uint8_t(image[i + 1]));
    }
}

void Screen::set_cursor(int row, int col) {
  row = std::clamp(row, 0, kScreenRows - 1);
  col = std::clamp(col, 0, kScreenCols - 1);
  if (row != frame_.cursor_row || col != frame_.cursor_col) dirty_ = true;
  frame_.cursor_row = row;
  frame_.cursor_col = col;
}

void Screen::show_cursor(bool on) {
  if (on != frame_.cursor_visible) dirty_ = true;
  frame_.cursor_visible = on;
}

void Screen::set_monochrome(bool on) {
  if (on != frame_.monochrome) dirty_ = true;
  frame_.monochrome = on;
}

std::string Screen::row_text(int row) const { return rt::row_text(frame_, row); }

std::string Screen::dump() const { return text_dump(frame_); }

std::string Screen::attributes(int top, int left, int bottom, int right) const {
  return attr_dump(frame_, top, left, bottom, right);
}

void Screen::refresh() {
  if (dirty_) repaint();
}

void Screen::repaint() {
  sink_.present(Frame{frame_});
  // Reset only after present() returns, so a change still counts as pending if the sink throws.
  dirty_ = false;
}

}  // namespace kelv::rt
