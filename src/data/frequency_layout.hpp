#pragma once
// The frequency table's layout, kept in one place for the program and for kelvtool:
// its fields in table order, the eight fields a sequential file carries, and the
// record format version of new records.

#include <array>
#include <string_view>
#include <vector>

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

}  // namespace kelv::data
