#include <gtest/gtest.h>

#include <string>

#include "runtime/io/little_endian.hpp"

namespace kelv::rt::io {
namespace {

// Bytes with the high bit set at an odd offset: no sign extension, no alignment needed.
TEST(LittleEndian, ReadsAndWritesLowByteFirst) {
  const std::string bytes("\x55\x01\x82\x03\xF4\x05\x96\x07\xA8", 9);
  const char* p = bytes.data() + 1;
  EXPECT_EQ(get_u16(p), 0x8201u);
  EXPECT_EQ(get_u32(p), 0xF4038201u);
  EXPECT_EQ(get_u64(p), 0xA8079605F4038201ull);

  // Each write puts its bytes and no others.
  std::string out(9, '\x55');
  put_u16(out.data() + 1, 0x8201u);
  EXPECT_EQ(out.substr(0, 4), std::string("\x55\x01\x82\x55", 4));
  put_u32(out.data() + 1, 0xF4038201u);
  EXPECT_EQ(out.substr(0, 6), bytes.substr(0, 5) + "\x55");
  put_u64(out.data() + 1, 0xA8079605F4038201ull);
  EXPECT_EQ(out, bytes);
}

TEST(LittleEndian, DoublesAreIeeeBitsLowByteFirst) {
  const std::string minus_two_and_a_half("\0\0\0\0\0\0\x04\xC0", 8);
  EXPECT_EQ(get_f64(minus_two_and_a_half.data()), -2.5);
  std::string out(8, '\xFF');
  put_f64(out.data(), -2.5);
  EXPECT_EQ(out, minus_two_and_a_half);
}

}  // namespace
}  // namespace kelv::rt::io
