// A full pass over a table through a work area, reading two fields of every record the
// way a filter does: kelv_bench_scan TABLE. Prints the records seen and a checksum.

#include <cstdio>

#include "runtime/error/error.hpp"
#include "runtime/table/work_area.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelv_bench_scan TABLE\n");
    return 2;
  }
  using namespace kelv::rt;
  try {
    WorkArea area('A');
    area.open(io::host_file_system(), argv[1], false);
    const int agency = area.field_index("AGENCY_NAM");
    const int group = area.field_index("GROUP");
    if (agency < 0 || group < 0) {
      std::fprintf(stderr, "not a frequency table\n");
      return 1;
    }
    unsigned long records = 0, sum = 0;
    for (area.go_top(); !area.eof(); area.skip()) {
      ++records;
      sum += static_cast<unsigned char>(area.raw(agency)[0]);
      if (area.raw(group).substr(0, 4) == "FIRE") ++sum;
    }
    std::printf("%lu records, checksum %lu\n", records, sum);
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
