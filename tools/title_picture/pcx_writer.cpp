#include "pcx_writer.hpp"

#include <vector>

namespace kelv::tools {
namespace {

constexpr int kBytesPerLine = 80;
constexpr int kMaxRun = 63;

void put_word(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

std::string header(const Canvas& picture, CgaColours colours) {
  std::string h(128, '\0');
  h[0] = 10;  // manufacturer
  h[1] = 5;   // version
  h[2] = 1;   // run-length encoding
  h[3] = 2;   // bits per pixel
  put_word(h, 8, static_cast<std::uint16_t>(picture.width() - 1));
  put_word(h, 10, static_cast<std::uint16_t>(picture.height() - 1));
  put_word(h, 12, 320);
  put_word(h, 14, 200);
  // The CGA colours live in the palette's first and fourth bytes: the background in the
  // high nibble of the first, intensity and palette in the top bits of the fourth.
  h[16] = static_cast<char>((colours.background & 0x0F) << 4);
  h[19] = static_cast<char>(((colours.bright ? 1 : 0) | (colours.second_palette ? 2 : 0)) << 5);
  h[65] = 1;  // planes
  put_word(h, 66, kBytesPerLine);
  put_word(h, 68, 1);  // colour palette
  return h;
}

std::vector<std::uint8_t> packed_row(const Canvas& picture, int y) {
  std::vector<std::uint8_t> row(kBytesPerLine, 0);
  for (int x = 0; x < picture.width() && x / 4 < kBytesPerLine; ++x) {
    row[static_cast<std::size_t>(x / 4)] |= static_cast<std::uint8_t>(picture.at(x, y) << (6 - 2 * (x & 3)));
  }
  return row;
}

void encode_row(const std::vector<std::uint8_t>& row, std::string& out) {
  for (std::size_t i = 0; i < row.size();) {
    std::size_t n = 1;
    while (i + n < row.size() && n < kMaxRun && row[i + n] == row[i]) ++n;
    // A single byte that looks like a count byte must be written as a run of one.
    if (n > 1 || row[i] >= 0xC0) out += static_cast<char>(0xC0 | n);
    out += static_cast<char>(row[i]);
    i += n;
  }
}

}  // namespace

std::string encode_cga_pcx(const Canvas& picture, CgaColours colours) {
  std::string out = header(picture, colours);
  for (int y = 0; y < picture.height(); ++y) encode_row(packed_row(picture, y), out);
  return out;
}

}  // namespace kelv::tools
