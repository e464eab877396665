#pragma once
// Small helpers for the table tests: a folder, a little table, raw bytes of a file.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"
#include "support/temp_dir.hpp"

namespace kelv::test {

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// NAME C 10, QTY N 5, OK L 1, DAY D 8.
inline const std::vector<rt::FieldSpec>& small_fields() {
  static const std::vector<rt::FieldSpec> fields = {
      {"NAME", rt::FieldType::Character, 10, 0},
      {"QTY", rt::FieldType::Numeric, 5, 0},
      {"OK", rt::FieldType::Logical, 1, 0},
      {"DAY", rt::FieldType::Date, 8, 0},
  };
  return fields;
}

// A table of NAME values r1, r2, ... created in area, which is left open on record 1.
inline void make_named_table(rt::WorkArea& area, const std::string& path, int records) {
  area.create(rt::io::host_file_system(), path, small_fields());
  for (int i = 1; i <= records; ++i) {
    area.append_blank();
    std::string name = "r";
    name += std::to_string(i);
    area.replace(0, name);
  }
  area.go_top();
}

// NAME of the current record, trailing blanks removed.
inline std::string name_of(const rt::WorkArea& area) {
  std::string s(area.raw(0));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace kelv::test
