#pragma once
// The layout of an index file. All numbers little-endian on every host, except the record
// number inside an entry, which is big-endian so that one memcmp over key and number
// orders entries by key and, among equal keys, by record number. Checksums read the
// bytes as little-endian words too.
//
// The version written is kFormatVersion below. Version 1 wrote the numbers in host byte
// order; its bytes match version 2 on a little-endian host, so only the version tells
// them apart. Version 3 added the table file's state beside the stamp, and the stamp
// joins its parts differently. An older file opens as not fitting and is rebuilt.
//
// The file is a sequence of pages of kPageSize bytes. Page 0 is the header:
//   0  magic "KELVNDX1"            8  u32 kFormatVersion        12 u32 page size
//   16 u32 key width              20 u32 page count            24 u32 root page
//   28 u32 entry count            32 u32 table record count    36 u32 dirty (0 clean)
//   40 u64 table change stamp
//   the table file's state when the stamp was noted (file_state.hpp):
//   48 u64 inode  56 u64 size  64 i64 modified ns  72 i64 changed ns  80 i64 taken ns
//   88 u32 key expression length  92 expression bytes
//   kPageSize-4 u32 checksum of the bytes before it
// Every other page begins with a page header:
//   0 u32 checksum of bytes 4..end  4 u8 kind (1 leaf, 2 branch)  5 u8 0  6 u16 count
//   8 u32 leaf: next leaf (0 none) / branch: child before the first separator
//   12 u32 leaf: previous leaf (0 none) / branch: 0
// A leaf then holds `count` entries (key, record number) in order. A branch holds `count`
// pairs (separator entry, child page): every entry under that child is at or above the
// separator and below the next separator.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/io/little_endian.hpp"

namespace kelv::rt::index {

inline constexpr std::uint32_t kPageSize = 4096;
inline constexpr std::uint32_t kFormatVersion = 3;
inline constexpr char kMagic[8] = {'K', 'E', 'L', 'V', 'N', 'D', 'X', '1'};
inline constexpr std::size_t kMaxKeyWidth = 240;
inline constexpr std::size_t kMaxExpressionLength = 1024;
inline constexpr std::size_t kPageHeaderSize = 16;
inline constexpr std::uint8_t kLeafPage = 1;
inline constexpr std::uint8_t kBranchPage = 2;

namespace header_offset {
inline constexpr std::size_t kMagicAt = 0, kVersion = 8, kPageSizeAt = 12, kKeyWidth = 16,
                             kPageCount = 20, kRoot = 24, kEntryCount = 28, kRecordCount = 32,
                             kDirty = 36, kStamp = 40, kStateInode = 48, kStateSize = 56,
                             kStateModified = 64, kStateChanged = 72, kStateTaken = 80,
                             kExpressionLength = 88, kExpression = 92, kChecksum = kPageSize - 4;
}

using io::get_u16;
using io::get_u32;
using io::get_u64;
using io::put_u16;
using io::put_u32;
using io::put_u64;

// Record number as stored inside an entry.
inline void put_recno(char* p, std::uint32_t rec) {
  p[0] = static_cast<char>(rec >> 24);
  p[1] = static_cast<char>(rec >> 16);
  p[2] = static_cast<char>(rec >> 8);
  p[3] = static_cast<char>(rec);
}
inline std::uint32_t get_recno(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (std::uint32_t{u[0]} << 24) | (std::uint32_t{u[1]} << 16) | (std::uint32_t{u[2]} << 8) | u[3];
}

// Whether entry a comes strictly before entry b, both e bytes (the memcmp order), in
// big-endian words: walks compare every neighbour, which mostly share a long beginning.
inline bool entry_before(const char* a, const char* b, std::size_t e) {
  if (e < 8) return std::memcmp(a, b, e) < 0;
  auto word = [](const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
  };
  std::size_t i = 0;
  for (; i + 8 < e; i += 8)
    if (word(a + i) != word(b + i)) return word(a + i) < word(b + i);
  // The last word overlaps bytes already found equal.
  return word(a + e - 8) < word(b + e - 8);
}

// Entries a leaf or a branch of key width w holds at most.
inline std::size_t leaf_capacity(std::size_t w) { return (kPageSize - kPageHeaderSize) / (w + 4); }
inline std::size_t branch_capacity(std::size_t w) { return (kPageSize - kPageHeaderSize) / (w + 8); }

// A 32-bit checksum of n bytes, fast enough to run on every page read and write.
std::uint32_t checksum(const char* data, std::size_t n);

}  // namespace kelv::rt::index
