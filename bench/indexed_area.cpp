// Timed movement of a work area over a frequency table with its six indexes open, the
// index files already built (kelvtool reindex). Prints one figure in seconds:
//   kelv_bench_indexed TABLE seeks PREFIXES   all seeks in order 1 of the lines of PREFIXES
//   kelv_bench_indexed TABLE skip             go top, then skip to EOF in order 1
//   kelv_bench_indexed TABLE replace N        N records get a new AGENCY_NAM, one at a time
//   kelv_bench_indexed TABLE replace-warm N   the same, timing a second round over the same
//                                             records (their index pages already in memory)
// Opening the table and its indexes is not timed.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tables/frequency_layout.hpp"
#include "runtime/error/error.hpp"
#include "runtime/table/work_area.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelv;
  if (argc < 3) {
    std::fprintf(stderr, "usage: kelv_bench_indexed TABLE seeks PREFIXES | skip | replace N | replace-warm N\n");
    return 2;
  }
  const std::string table = argv[1], what = argv[2];
  try {
    rt::WorkArea area('A');
    area.open(rt::io::host_file_system(), table, what.rfind("replace", 0) == 0);
    for (const rt::IndexState& s : area.set_indexes(rt::io::host_file_system(), data::frequency_indexes(table)))
      if (!s.fits()) std::fprintf(stderr, "an index was rebuilt: %s\n", s.reason.c_str());
    double seconds = 0;
    unsigned long check = 0;
    if (what == "seeks" && argc == 4) {
      std::vector<std::string> prefixes;
      std::ifstream in(argv[3]);
      for (std::string line; std::getline(in, line);) prefixes.push_back(line);
      const auto start = Clock::now();
      for (const std::string& p : prefixes) check += area.seek(p) ? area.recno() : 0;
      seconds = since(start);
    } else if (what == "skip") {
      const auto start = Clock::now();
      for (area.go_top(); !area.eof(); area.skip()) check += area.raw(1)[0];
      seconds = since(start);
    } else if ((what == "replace" || what == "replace-warm") && argc == 4) {
      const long n = std::stol(argv[3]);
      const rt::RecNo count = area.reccount();
      auto round = [&](int r) {
        for (long i = 0; i < n; ++i) {
          area.go_to(static_cast<rt::RecNo>((i * 7919) % count + 1));
          area.replace(1, "Replaced Agency " + std::to_string(r) + " " + std::to_string(i));
        }
      };
      if (what == "replace-warm") round(0);
      const auto start = Clock::now();
      round(1);
      seconds = since(start);
    } else {
      std::fprintf(stderr, "usage: kelv_bench_indexed TABLE seeks PREFIXES | skip | replace N | replace-warm N\n");
      return 2;
    }
    std::printf("%.6f\n", seconds);
    std::fprintf(stderr, "check %lu\n", check);
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
