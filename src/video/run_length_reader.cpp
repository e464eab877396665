/*
 * Hands out file bytes one at a time, refilling the buffer when used up; a failed or empty read
 * ends the data for good.
 */
#include "video/run_length_reader.hpp"

namespace kelv::video {

std::optional<std::uint8_t> RunLengthReader::next() {
  if (used_ == have_) {
    if (ended_ || size_ == 0) return std::nullopt;
    std::optional<std::uint16_t> got = pc_.dos_read(handle_, buffer_, size_);
    if (!got || *got == 0) {
      ended_ = true;
      return std::nullopt;
    }
    have_ = *got;
    used_ = 0;
  }
  return pc_.read_byte(buffer_.plus(used_++));
}

}  // namespace kelv::video
