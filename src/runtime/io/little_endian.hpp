#pragma once
// Numbers in files, little-endian whatever the host. Byte by byte, so an odd offset is
// fine; with optimisation each compiles to one plain load or store on a little-endian host.

#include <bit>
#include <cstdint>

namespace kelv::rt::io {

inline std::uint16_t get_u16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(u[0] | u[1] << 8);
}
inline std::uint32_t get_u32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t{u[0]} | std::uint32_t{u[1]} << 8 | std::uint32_t{u[2]} << 16 | std::uint32_t{u[3]} << 24;
}
inline std::uint64_t get_u64(const char* p) { return get_u32(p) | std::uint64_t{get_u32(p + 4)} << 32; }
// An IEEE double.
inline double get_f64(const char* p) { return std::bit_cast<double>(get_u64(p)); }

inline void put_u16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v);
  p[1] = static_cast<char>(v >> 8);
}
inline void put_u32(char* p, std::uint32_t v) {
  p[0] = static_cast<char>(v);
  p[1] = static_cast<char>(v >> 8);
  p[2] = static_cast<char>(v >> 16);
  p[3] = static_cast<char>(v >> 24);
}
inline void put_u64(char* p, std::uint64_t v) {
  put_u32(p, static_cast<std::uint32_t>(v));
  put_u32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void put_f64(char* p, double v) { put_u64(p, std::bit_cast<std::uint64_t>(v)); }

}  // namespace kelv::rt::io
