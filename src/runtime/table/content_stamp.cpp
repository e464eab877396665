#include "runtime/table/content_stamp.hpp"

#include "runtime/io/little_endian.hpp"

namespace kelv::rt {
namespace {

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

std::uint64_t hash(std::string_view bytes, std::uint64_t seed) {
  // Two multiply-xor lanes over 8-byte words: fast enough to stamp a large table on open.
  std::uint64_t a = seed ^ 0x9E3779B97F4A7C15ull, b = seed * 0xC2B2AE3D27D4EB4Full + bytes.size();
  const char* p = bytes.data();
  std::size_t i = 0;
  for (; i + 16 <= bytes.size(); i += 16) {
    a = (a ^ io::get_u64(p + i)) * 0x100000001B3ull;
    b = (b ^ io::get_u64(p + i + 8)) * 0x100000001B3ull;
    a ^= a >> 29;
    b ^= b >> 31;
  }
  for (; i < bytes.size(); ++i) a = (a ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
  return mix(a ^ mix(b));
}

}  // namespace

std::uint64_t record_term(RecNo rec, std::string_view bytes) { return hash(bytes, rec); }

std::uint64_t bytes_hash(std::string_view bytes) { return hash(bytes, 0x5EED); }

// The terms are mixed already: the sum needs no further mixing, and a plain xor lets a
// stamp read from an index give the sum back.
std::uint64_t content_stamp(std::uint64_t record_sum, RecNo record_count, std::uint64_t layout_hash) {
  return record_sum ^ mix(record_count + layout_hash);
}

std::uint64_t record_sum_of(std::uint64_t stamp, RecNo record_count, std::uint64_t layout_hash) {
  return stamp ^ mix(record_count + layout_hash);
}

}  // namespace kelv::rt
