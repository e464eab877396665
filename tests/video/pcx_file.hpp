#pragma once
// Slide files for tests: a 128-byte PCX header with the fields the loader reads, then
// raw (already encoded) picture data.

#include <cstdint>
#include <string>

namespace kelv::video::test {

struct PcxFile {
  std::uint8_t manufacturer = 10;
  std::uint8_t bits_per_pixel = 2;
  std::uint16_t xmax = 319, ymax = 199;
  std::uint8_t planes = 1;
  std::uint16_t bytes_per_line = 80;
  std::uint8_t palette[48] = {};
  std::string data;

  std::string bytes() const {
    std::string h(128, '\0');
    auto word = [&](int at, std::uint16_t v) {
      h[at] = static_cast<char>(v & 0xFF);
      h[at + 1] = static_cast<char>(v >> 8);
    };
    h[0] = static_cast<char>(manufacturer);
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<char>(bits_per_pixel);
    word(8, xmax);
    word(10, ymax);
    for (int i = 0; i < 48; ++i) h[16 + i] = static_cast<char>(palette[i]);
    h[65] = static_cast<char>(planes);
    word(66, bytes_per_line);
    return h + data;
  }
};

// n literal bytes of value v (each below C0h), written as runs of at most 63.
inline std::string run(std::size_t n, std::uint8_t v) {
  std::string out;
  while (n > 0) {
    std::size_t k = n < 63 ? n : 63;
    out += static_cast<char>(0xC0 | k);
    out += static_cast<char>(v);
    n -= k;
  }
  return out;
}

// n rows of `length` bytes of value v, each row encoded on its own (runs stop at row ends).
inline std::string rows(std::size_t n, std::size_t length, std::uint8_t v) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += run(length, v);
  return out;
}

}  // namespace kelv::video::test
