/*
 * Converts between the header bytes of a .DBF file and a list of fields with their offsets in the
 * record. Reading goes in two steps: dbf_header_length() tells from the prefix how long the header
 * is, then parse_dbf_header() takes the whole of it and raises a Database error on the first
 * inconsistency. For a new table, layout_fields() checks the requested fields and assigns their
 * offsets, and encode_dbf_header() writes them out in the form the parser reads.
 */
#include "runtime/table/dbf_header.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "runtime/error/error.hpp"
#include "runtime/io/little_endian.hpp"

namespace kelv::rt {
namespace {

[[noreturn]] void damaged(const std::string& path, std::string what) {
  raise({.kind = ErrorKind::Database, .description = "not a table: " + std::move(what),
         .operation = "USE", .values = {path}});
}

bool known_type(char t) {
  return t == 'C' || t == 'N' || t == 'F' || t == 'L' || t == 'D' || t == 'M';
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::uint16_t dbf_header_length(std::string_view prefix, const std::string& path) {
  if (prefix.size() < kDbfPrefixSize) damaged(path, "header too short");
  return io::get_u16(&prefix[8]);
}

DbfHeader parse_dbf_header(std::string_view b, const std::string& path) {
  if (b.size() < kDbfPrefixSize) damaged(path, "header too short");
  DbfHeader h;
  h.version = static_cast<std::uint8_t>(b[0]);
  h.record_count = io::get_u32(&b[4]);
  h.header_length = io::get_u16(&b[8]);
  h.record_length = io::get_u16(&b[10]);
  // There must be room for at least the 0Dh byte after the prefix.
  if (h.header_length < kDbfPrefixSize + 1) damaged(path, "header length too small");
  if (b.size() < h.header_length) damaged(path, "header too short");

  std::size_t at = kDbfPrefixSize;
  // Byte 0 of a record is its deletion mark, so the first field starts at 1.
  std::uint32_t offset = 1;
  while (at < h.header_length && b[at] != kDbfHeaderEnd) {
    // A descriptor has to fit whole inside the header, which also keeps the reads from d below in
    // bounds.
    if (at + kDbfDescriptorSize > h.header_length) damaged(path, "0Dh not where the header length says");
    std::string_view d = b.substr(at, kDbfDescriptorSize);
    std::string_view raw_name = d.substr(0, 11);
    // The name ends at the first NUL; when all 11 bytes are used, find() gives npos and min()
    // keeps the full length.
    raw_name = raw_name.substr(0, std::min(raw_name.find('\0'), raw_name.size()));
    while (!raw_name.empty() && raw_name.back() == ' ') raw_name.remove_suffix(1);
    if (raw_name.empty()) damaged(path, "field without a name");
    const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
    if (!known_type(type)) damaged(path, std::string("field type ") + d[11] + " unknown");
    Field f;
    f.name = upper(std::string(raw_name));
    f.type = static_cast<FieldType>(type);
    f.width = static_cast<unsigned char>(d[16]);
    f.decimals = static_cast<unsigned char>(d[17]);
    // Wide character fields keep the high byte of the width in the decimals byte.
    if (f.type == FieldType::Character) {
      // A low byte of 44 with 1 in the decimals byte gives 44 + 256 = 300.
      f.width = static_cast<std::uint16_t>(f.width | f.decimals << 8);
      f.decimals = 0;
    }
    if (f.width == 0) damaged(path, "field " + f.name + " has width 0");
    f.offset = offset;
    offset += f.width;
    h.fields.push_back(std::move(f));
    at += kDbfDescriptorSize;
  }
  // The loop ran to the end of the header without meeting 0Dh.
  if (at >= h.header_length) damaged(path, "0Dh not where the header length says");
  // Some writers leave a pad byte or two after 0Dh; more than a descriptor's worth means
  // the header length points somewhere else.
  if (h.header_length - 1 - at >= kDbfDescriptorSize) damaged(path, "0Dh not where the header length says");
  if (h.fields.empty()) damaged(path, "no fields");
  // offset is now the deletion mark plus all widths: fields of 10 and 5 need a record length of
  // 16.
  if (offset != h.record_length) damaged(path, "record length disagrees with the fields");
  return h;
}

// Applies tighter limits than the parser does, such as 254 for a character width. bad() raises, so
// each check ends the call when it fails.
std::vector<Field> layout_fields(const std::vector<FieldSpec>& specs) {
  auto bad = [](const std::string& what) {
    raise({.kind = ErrorKind::Database, .description = what, .operation = "CREATE", .values = {}});
  };
  if (specs.empty()) bad("a table needs at least one field");
  std::vector<Field> fields;
  std::uint32_t offset = 1;
  for (const FieldSpec& s : specs) {
    Field f{upper(s.name), s.type, s.width, s.decimals, offset};
    // Ten characters leave room for a NUL in the 11-byte name slot.
    if (f.name.empty() || f.name.size() > 10) bad("field name '" + s.name + "' not 1 to 10 characters");
    // The names compared are already in upper case, so "name" and "NAME" count as the same field.
    for (const Field& other : fields)
      if (other.name == f.name) bad("field name " + f.name + " twice");
    switch (f.type) {
      case FieldType::Character:
        if (f.width < 1 || f.width > 254) bad("field " + f.name + ": width not 1 to 254");
        f.decimals = 0;
        break;
      case FieldType::Numeric:
      case FieldType::Float:
        if (f.width < 1 || f.width > 19) bad("field " + f.name + ": width not 1 to 19");
        // Decimals need two more places, for the point and a digit before it: width 5 allows at
        // most 3, as in 9.999.
        if (f.decimals > 15 || (f.decimals > 0 && f.decimals + 2 > f.width))
          bad("field " + f.name + ": decimals do not fit the width");
        break;
      // Logical, date and memo fields have fixed sizes; the width and decimals asked for are
      // overwritten.
      case FieldType::Logical: f.width = 1; f.decimals = 0; break;
      case FieldType::Date: f.width = 8; f.decimals = 0; break;
      case FieldType::Memo: f.width = 10; f.decimals = 0; break;
      default: bad("field " + f.name + ": unknown type");
    }
    offset += f.width;
    // The deletion mark is counted, so the widths may add up to 3999.
    if (offset > 4000) bad("record longer than 4000 bytes");
    fields.push_back(std::move(f));
  }
  return fields;
}

// Makes the first 8 header bytes: version, today's local date and the record count.
std::string encode_dbf_counters(std::uint8_t version, std::uint32_t record_count) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string b(8, '\0');
  b[0] = static_cast<char>(version);
  // tm_year counts from 1900, so 2024 is stored as 124; tm_mon counts from 0, hence the 1 added
  // below.
  b[1] = static_cast<char>(local.tm_year % 256);
  b[2] = static_cast<char>(local.tm_mon + 1);
  b[3] = static_cast<char>(local.tm_mday);
  io::put_u32(&b[4], record_count);
  return b;
}

std::string encode_dbf_header(const std::vector<Field>& fields, std::uint32_t record_count) {
  const bool memo = std::any_of(fields.begin(), fields.end(),
                                [](const Field& f) { return f.type == FieldType::Memo; });
  const std::size_t header_length = kDbfPrefixSize + kDbfDescriptorSize * fields.size() + 1;
  std::uint32_t record_length = 1;
  for (const Field& f : fields) record_length += f.width;
  // Zero filling ends short names with a NUL and leaves the descriptor bytes not set below at 0.
  std::string b(header_length, '\0');
  b.replace(0, 8, encode_dbf_counters(memo ? kDbfVersionWithMemo : kDbfVersion, record_count));
  io::put_u16(&b[8], static_cast<std::uint16_t>(header_length));
  io::put_u16(&b[10], static_cast<std::uint16_t>(record_length));
  std::size_t at = kDbfPrefixSize;
  for (const Field& f : fields) {
    b.replace(at, f.name.size(), f.name);
    b[at + 11] = static_cast<char>(f.type);
    b[at + 16] = static_cast<char>(f.width & 0xFF);
    // The reverse of the parser's wide character fields: width 300 is stored as 44 here above and
    // 1 in this byte.
    b[at + 17] = static_cast<char>(f.type == FieldType::Character ? f.width >> 8 : f.decimals);
    at += kDbfDescriptorSize;
  }
  b[header_length - 1] = kDbfHeaderEnd;
  return b;
}

}  // namespace kelv::rt
