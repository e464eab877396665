/*
 * Composes the title on a 320x200 canvas from four pieces at fixed places. The mast and the waves
 * share the tip constants, so they move together, while the name and the dial have rows of their
 * own. The pieces do not overlap, but within a piece later strokes cover earlier ones.
 */
#include "title_drawing.hpp"

namespace kelv::tools {
namespace {

constexpr std::uint8_t kBackground = 0, kCyan = 1, kMagenta = 2, kWhite = 3;
constexpr int kTipX = 160, kTipY = 58, kBaseY = 122;

void mast(Canvas& c) {
  const int half_base = 12, half_top = 2;
  // Multiplying before dividing keeps the slope in integers: at y = 90 the left leg is at 158 - 10
  // * 32 / 64 = 153.
  auto left = [&](int y) { return kTipX - half_top - (half_base - half_top) * (y - kTipY) / (kBaseY - kTipY); };
  auto right = [&](int y) { return kTipX + half_top + (half_base - half_top) * (y - kTipY) / (kBaseY - kTipY); };
  c.line(left(kTipY), kTipY, left(kBaseY), kBaseY, kWhite, 2);
  c.line(right(kTipY), kTipY, right(kBaseY), kBaseY, kWhite, 2);
  for (int y = kTipY + 4; y + 10 <= kBaseY; y += 10) {
    c.line(left(y), y, right(y + 10), y + 10, kWhite);
    c.line(right(y), y, left(y + 10), y + 10, kWhite);
  }
  // Drawn after the legs so that the base and the tip block cover their ends.
  c.fill(kTipX - 40, kBaseY, kTipX + 40, kBaseY + 1, kCyan);
  c.fill(kTipX - 3, kTipY - 5, kTipX + 3, kTipY + 1, kMagenta);
}

void waves(Canvas& c) {
  for (int i = 1; i <= 4; ++i) c.arc(kTipX, kTipY - 2, 10 * i, 3, 55, i % 2 ? kCyan : kMagenta);
}

void name(Canvas& c) {
  constexpr const char* kName = "KELVARA!";
  const int scale = 4;
  const int x = (c.width() - Canvas::text_width(kName, scale)) / 2;
  // The shadow goes first so the cyan letters stay whole.
  c.text(x + 2, 132 + 2, kName, scale, kMagenta);
  c.text(x, 132, kName, scale, kCyan);
}

void dial(Canvas& c) {
  const int x0 = 30, x1 = 289, y0 = 172, y1 = 191;
  c.fill(x0, y0, x1, y0, kWhite);
  c.fill(x0, y1, x1, y1, kWhite);
  c.fill(x0, y0, x0, y1, kWhite);
  c.fill(x1, y0, x1, y1, kWhite);
  // Ticks run from 40 to 280, with tall ones at 80, 130, 180, 230 and 280.
  for (int x = x0 + 10; x < x1; x += 10) {
    const bool major = (x - x0) % 50 == 0;
    c.fill(x, y1 - (major ? 10 : 5), x, y1 - 1, major ? kWhite : kCyan);
  }
  c.fill(201, y0 + 2, 202, y1 - 2, kMagenta);
}

}  // namespace

Canvas draw_title() {
  Canvas c(320, 200, kBackground);
  waves(c);
  mast(c);
  name(c);
  dial(c);
  return c;
}

}  // namespace kelv::tools
