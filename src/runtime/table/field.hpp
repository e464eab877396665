#pragma once
// One column of a table as the work area and its callers see it.

#include <cstdint>
#include <string>

namespace kelv::rt {

// Field types of dBASE III tables ('F' is read as a number).
enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Float = 'F',
  Logical = 'L',
  Date = 'D',
  Memo = 'M',
};

struct Field {
  std::string name;          // upper case, at most 10 characters
  FieldType type = FieldType::Character;
  std::uint16_t width = 0;   // bytes in the record
  std::uint8_t decimals = 0;
  std::uint32_t offset = 0;  // first byte in the record; byte 0 is the deletion flag
};

// A field as a caller asks for it when creating a table (offset is computed).
struct FieldSpec {
  std::string name;
  FieldType type = FieldType::Character;
  std::uint16_t width = 0;
  std::uint8_t decimals = 0;
};

}  // namespace kelv::rt
