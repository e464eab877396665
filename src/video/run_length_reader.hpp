#pragma once
// The run-length-encoded picture data of a slide, read from its file in chunks of the
// read buffer's size and never past what the file holds.

#include <cstdint>
#include <optional>

#include "video/pc/emulated_pc.hpp"

namespace kelv::video {

class RunLengthReader {
 public:
  // Reads from DOS handle `handle`, from where its file pointer stands, through the
  // buffer of `size` bytes at `buffer`.
  RunLengthReader(pc::EmulatedPc& pc, int handle, pc::FarAddress buffer, std::uint16_t size)
      : pc_(pc), handle_(handle), buffer_(buffer), size_(size) {}

  // The next data byte, reading a new chunk when the last one is used up; nothing once
  // the data has ended.
  std::optional<std::uint8_t> next();

  // Decodes one row of `length` bytes, handing position and value to put(i, value) for
  // each; a run never goes past the row's end. False when the data ended first.
  template <class Put>
  bool decode_row(std::uint32_t length, Put&& put) {
    std::uint32_t i = 0;
    while (i < length) {
      std::optional<std::uint8_t> b = next();
      if (!b) return false;
      std::uint32_t count = 1;
      std::uint8_t value = *b;
      if ((*b & 0xC0) == 0xC0) {
        count = *b & 0x3F;
        std::optional<std::uint8_t> v = next();
        if (!v) return false;
        value = *v;
      }
      for (; count > 0 && i < length; --count) put(i++, value);
    }
    return true;
  }

 private:
  pc::EmulatedPc& pc_;
  int handle_;
  pc::FarAddress buffer_;
  std::uint16_t size_;
  std::uint16_t have_ = 0;
  std::uint16_t used_ = 0;
  bool ended_ = false;
};

}  // namespace kelv::video
