/*
 * Paints strokes and block letters into a flat array of colour numbers. Lines and letters are
 * built from filled rectangles, rings are tested pixel by pixel, and all of them end in plot(),
 * which drops points outside the picture and cuts colours to two bits. Strokes may therefore cross
 * the edges, and later ones overwrite earlier ones.
 */
#include "canvas.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kelv::tools {
namespace {

struct Glyph {
  char c;
  std::array<const char*, 7> rows;
};

// Only the letters the title spells.
constexpr std::array<Glyph, 7> kGlyphs{{
    {'K', {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'V', {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."}},
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'!', {"..X..", "..X..", "..X..", "..X..", "..X..", ".....", "..X.."}},
}};

const Glyph* glyph(char c) {
  for (const auto& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

}  // namespace

std::uint8_t Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Canvas::plot(int x, int y, std::uint8_t c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Rows follow one another, so (2, 1) in a 320-wide picture is element 322.
  pixels_[static_cast<std::size_t>(y * width_ + x)] = c & 3;
}

void Canvas::fill(int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) plot(x, y, c);
  }
}

void Canvas::line(int x0, int y0, int x1, int y1, std::uint8_t c, int thickness) {
  // One step per pixel of the longer axis leaves no gaps. A zero-length line still stamps one dot,
  // with t held at 0 to avoid dividing by zero.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
    const int y = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
    fill(x, y, x + thickness - 1, y + thickness - 1, c);
  }
}

void Canvas::arc(int cx, int cy, int r, int width, double half_angle, std::uint8_t c) {
  const int outer = r + width;
  for (int y = cy - outer; y <= cy + outer; ++y) {
    for (int x = cx - outer; x <= cx + outer; ++x) {
      // Pixels are taller than wide on the 320x200 screen: squeeze x to keep rings round.
      const double dx = (x - cx) * 0.83, dy = y - cy;
      const double d = std::hypot(dx, dy);
      // With dx first and dy negated, as y grows downwards, 0 degrees is straight up and the two
      // sides differ only in sign.
      const double angle = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
      if (d >= r && d < outer && std::abs(angle) <= half_angle) plot(x, y, c);
    }
  }
}

void Canvas::text(int x, int y, std::string_view s, int scale, std::uint8_t c) {
  for (char ch : s) {
    if (const Glyph* g = glyph(ch)) {
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (g->rows[static_cast<std::size_t>(row)][col] == 'X')
            fill(x + col * scale, y + row * scale, x + (col + 1) * scale - 1, y + (row + 1) * scale - 1, c);
        }
      }
    }
    // Five columns and a blank one, also for characters without a glyph.
    x += 6 * scale;
  }
}

int Canvas::text_width(std::string_view s, int scale) {
  // The gap after the last character is not counted: eight characters at scale 4 take 8 * 24 - 4 =
  // 188 pixels.
  return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

}  // namespace kelv::tools
