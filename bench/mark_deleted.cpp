// Marks every n-th record deleted, to give pack something to remove:
//   kelv_bench_mark TABLE N

#include <cstdio>
#include <cstdlib>

#include "runtime/error/error.hpp"
#include "runtime/table/table_file.hpp"

int main(int argc, char** argv) {
  // N must be at least 1 because it is the divisor below; text that is not a number gives 0 and is
  // refused too.
  if (argc != 3 || std::atol(argv[2]) < 1) {
    std::fprintf(stderr, "usage: kelv_bench_mark TABLE N\n");
    return 2;
  }
  using namespace kelv::rt;
  try {
    auto table = TableFile::open(io::host_file_system(), argv[1]);
    const unsigned long every = static_cast<unsigned long>(std::atol(argv[2]));
    table->rewrite_all([&](RecNo rec, char* record) {
      // Records count from 1, so N = 3 marks 3, 6, 9 and so on.
      if (rec % every != 0) return false;
      // The first byte of a DBF record is its deletion mark; the fields stay as they were.
      record[0] = '*';
      return true;
    });
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
