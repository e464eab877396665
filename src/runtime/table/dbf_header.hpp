#pragma once
// The published .DBF header: 32 fixed bytes, 32-byte field descriptors, 0Dh.
//   0      version: 03h, or 83h when a .DBT memo file belongs to the table
//   1..3   date of the last update: year - 1900, month, day
//   4..7   record count (little endian)
//   8..9   header length; 10..11 record length (deletion flag included)
//   29     code page byte of some writers (kept, never interpreted)
// Descriptor: name (11 bytes, NUL padded), type, 4 unused, width, decimals, 14 unused.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/field.hpp"

namespace kelv::rt {

constexpr std::size_t kDbfPrefixSize = 32;
constexpr std::size_t kDbfDescriptorSize = 32;
constexpr char kDbfHeaderEnd = 0x0D;
constexpr char kDbfFileEnd = 0x1A;
constexpr std::uint8_t kDbfVersion = 0x03;
constexpr std::uint8_t kDbfVersionWithMemo = 0x83;

struct DbfHeader {
  std::uint8_t version = kDbfVersion;
  std::uint32_t record_count = 0;
  std::uint16_t header_length = 0;
  std::uint16_t record_length = 0;
  std::vector<Field> fields;
};

// Header length from the first 32 bytes (which must be there); raises a Database error
// naming `path` when fewer bytes were read.
std::uint16_t dbf_header_length(std::string_view prefix, const std::string& path);

// Parses a whole header (header_length bytes, or fewer when the file is that short).
// Accepts what other writers produce: lower-case or blank-padded names, a code page
// byte, padding after 0Dh. Raises a Database error for a short header, a missing 0Dh,
// a bad field, or a record length that disagrees with the fields.
DbfHeader parse_dbf_header(std::string_view bytes, const std::string& path);

// Checks names, types and widths and lays the fields out; raises a Database error for a
// field a dBASE III table cannot hold.
std::vector<Field> layout_fields(const std::vector<FieldSpec>& specs);

// The header we write: upper-case names, 0Dh at header length - 1, today's date.
std::string encode_dbf_header(const std::vector<Field>& fields, std::uint32_t record_count);

// The 8 bytes at offset 0 that change as records are added: version, date, count.
std::string encode_dbf_counters(std::uint8_t version, std::uint32_t record_count);

}  // namespace kelv::rt
