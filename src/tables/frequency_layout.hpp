#pragma once
// The frequency table's layout, kept in one place for the program and for kelvtool:
// its fields in table order, the eight fields a sequential file carries, the record
// format version of new records, and its six indexes.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/area_indexes.hpp"
#include "runtime/table/field.hpp"

namespace kelv::data {

inline const std::vector<rt::FieldSpec>& frequency_fields() {
  using rt::FieldType;
  static const std::vector<rt::FieldSpec> fields = {
      {"FREQ_NUM", FieldType::Character, 3, 0},    {"AGENCY_NAM", FieldType::Character, 25, 0},
      {"FREQUENCY", FieldType::Character, 10, 0},  {"CALLSIGN", FieldType::Character, 8, 0},
      {"CITY", FieldType::Character, 20, 0},       {"COUNTY", FieldType::Character, 20, 0},
      {"STATE", FieldType::Character, 2, 0},       {"GROUP", FieldType::Character, 20, 0},
      {"POSITION", FieldType::Character, 3, 0},    {"PRINT", FieldType::Logical, 1, 0},
      {"VERSION", FieldType::Character, 4, 0},     {"TONES", FieldType::Character, 13, 0},
      {"COMMENTS", FieldType::Character, 12, 0},   {"DOORCOMM", FieldType::Character, 50, 0},
  };
  return fields;
}

// The fields of a sequential file's line, in their order.
inline constexpr std::array<std::string_view, 8> kSequentialFields = {
    "AGENCY_NAM", "FREQUENCY", "CALLSIGN", "CITY", "COUNTY", "STATE", "GROUP", "DOORCOMM"};

inline constexpr std::string_view kCurrentVersion = "3.50";

// The key expressions of orders 1 to 6.
inline constexpr std::array<std::string_view, 6> kIndexKeys = {
    "agency_nam+frequency", "frequency+agency_nam",      "callsign+agency_nam+frequency",
    "city+agency_nam+frequency", "group+agency_nam+frequency", "position"};

// The six indexes of the table at `table_path`, beside it: the table's file name up to
// its first ".", then a letter "A" to "F" and ".IDX" ("KELV.MDF": "KELVA.IDX" ...).
inline std::vector<rt::IndexSpec> frequency_indexes(const std::string& table_path) {
  const std::size_t name_at = table_path.find_last_of("/\\:") + 1;  // npos + 1 == 0
  const std::size_t dot = table_path.find('.', name_at);
  const std::string stem = table_path.substr(0, dot);
  std::vector<rt::IndexSpec> specs;
  for (std::size_t i = 0; i < kIndexKeys.size(); ++i)
    specs.push_back({stem + static_cast<char>('A' + i) + ".IDX", std::string(kIndexKeys[i])});
  return specs;
}

}  // namespace kelv::data
