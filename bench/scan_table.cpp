// A full pass over a table reading two fields of every record the way a filter does,
// against the machine's limit for it: touching every cache line of the table file in the
// page cache. Each on every core and on one, the best of several runs inside this one
// process: kelv_bench_scan TABLE. Prints "pass|touch all|one SECONDS" lines, the threads and a
// checksum that keeps the work from being optimized away.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/work_area.hpp"

namespace {

using namespace kelv::rt;

constexpr int kRuns = 7;

double best_seconds(const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// One byte of every 64 of the mapped file, shared among `threads`.
unsigned long touch(const unsigned char* bytes, std::size_t size, std::size_t threads) {
  std::vector<unsigned long> sums(threads, 0);
  run_parts(threads, [&](std::size_t part) {
    const std::size_t from = size * part / threads / 64 * 64, to = size * (part + 1) / threads / 64 * 64;
    unsigned long sum = 0;
    for (std::size_t at = from; at < to; at += 64) sum += bytes[at];
    sums[part] = sum;
  });
  unsigned long sum = 0;
  for (unsigned long s : sums) sum += s;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelv_bench_scan TABLE\n");
    return 2;
  }
  try {
    WorkArea area('A');
    area.open(io::host_file_system(), argv[1], false);
    TableFile& table = area.table();
    const int agency = area.field_index("AGENCY_NAM");
    const int group = area.field_index("GROUP");
    if (agency < 0 || group < 0) {
      std::fprintf(stderr, "not a frequency table\n");
      return 1;
    }
    const std::size_t agency_at = table.fields()[agency].offset, group_at = table.fields()[group].offset;
    std::atomic<unsigned long> checksum{0};
    const auto pass = [&](std::size_t parts) {
      const std::vector<RecordRange> ranges = split_records(table.record_count(), parts);
      std::vector<unsigned long> sums(ranges.size(), 0);
      parallel_pass(table, ranges, [&](std::size_t part, const RecordChunk& chunk) {
        unsigned long sum = 0;
        for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
          const std::string_view record = chunk.record(rec);
          sum += static_cast<unsigned char>(record[agency_at]);
          if (record.substr(group_at, 4) == "FIRE") ++sum;
        }
        sums[part] += sum;
      });
      for (unsigned long s : sums) checksum += s;
    };
    const std::size_t cores = pass_parts(table.record_count());
    const double pass_all = best_seconds([&] { pass(cores); });
    const double pass_one = best_seconds([&] { pass(1); });

    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) {
      std::perror(argv[1]);
      return 1;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) {
      std::perror("mmap");
      return 1;
    }
    const auto* bytes = static_cast<const unsigned char*>(mapped);
    const double touch_all = best_seconds([&] { checksum += touch(bytes, size, cores); });
    const double touch_one = best_seconds([&] { checksum += touch(bytes, size, 1); });
    ::munmap(mapped, size);
    ::close(fd);

    std::printf("threads used %zu\npass all %.6f\npass one %.6f\ntouch all %.6f\ntouch one %.6f\nchecksum %lu\n", cores,
                pass_all, pass_one, touch_all, touch_one, checksum.load());
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
