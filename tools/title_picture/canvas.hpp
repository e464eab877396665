#pragma once
// A four-colour picture in memory and the few drawing strokes the title needs.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelv::tools {

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t background)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Colour 0-3 at (x, y); points outside the picture are 0.
  std::uint8_t at(int x, int y) const;
  // Sets (x, y) to colour c; points outside the picture are dropped.
  void plot(int x, int y, std::uint8_t c);

  // Filled rectangle with both corners included.
  void fill(int x0, int y0, int x1, int y1, std::uint8_t c);
  // Straight line, `thickness` pixels square at each point.
  void line(int x0, int y0, int x1, int y1, std::uint8_t c, int thickness = 1);
  // The part of a ring around (cx, cy) between radius r and r + width whose angle from
  // straight up lies within `half_angle` degrees.
  void arc(int cx, int cy, int r, int width, double half_angle, std::uint8_t c);
  // Text in the built-in 5x7 capitals, each dot `scale` pixels square, top left at (x, y).
  // Characters without a glyph leave a space.
  void text(int x, int y, std::string_view s, int scale, std::uint8_t c);
  // Width in pixels that text() takes for s.
  static int text_width(std::string_view s, int scale);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace kelv::tools
