#include "runtime/table/parallel_pass.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "runtime/table/thread_team.hpp"

namespace kelv::rt {
namespace {

constexpr RecNo kRecordsPerPartAtLeast = 32768;  // below, a thread costs more than it saves
constexpr std::size_t kMostParts = 32;
constexpr std::size_t kChunkBytes = 256 * 1024;  // stays in the core's own cache
constexpr RecNo kWord = 64;
constexpr std::size_t kRangesPerThread = 4;

}  // namespace

std::size_t pass_cores() {
  // Asked once: each asking reads a file of the system's, and passes ask often.
  static const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostParts);
  return cores;
}

std::size_t pass_parts(RecNo records) {
  return std::clamp<std::size_t>(records / kRecordsPerPartAtLeast, 1, pass_cores());
}

std::size_t pass_ranges(RecNo records) {
  const std::size_t parts = pass_parts(records);
  return parts == 1 ? 1 : parts * kRangesPerThread;
}

std::vector<RecordRange> split_records(RecNo records, std::size_t parts) {
  std::vector<RecordRange> ranges;
  const std::size_t words = (std::size_t{records} + kWord - 1) / kWord;
  parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(words, 1));
  RecNo first = 1;
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t end_word = words * (p + 1) / parts;
    const RecNo end = static_cast<RecNo>(std::min<std::size_t>(end_word * kWord, records));
    ranges.push_back({first, end + 1 - first});
    first = end + 1;
  }
  return ranges;
}

void run_parts(std::size_t parts, const std::function<void(std::size_t part)>& work) {
  std::vector<std::exception_ptr> failed(parts);
  auto guarded = [&](std::size_t part) {
    try {
      work(part);
    } catch (...) {
      failed[part] = std::current_exception();
    }
  };
  if (parts == 1) {
    guarded(0);
  } else if (!pass_team().try_run(parts, guarded)) {
    std::vector<std::jthread> threads;
    threads.reserve(parts > 0 ? parts - 1 : 0);
    for (std::size_t p = 1; p < parts; ++p) threads.emplace_back(guarded, p);
    if (parts > 0) guarded(0);
  }
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

void parallel_pass(const StoredRecords& records, const std::vector<RecordRange>& ranges,
                   const std::function<void(std::size_t part, const RecordChunk& chunk)>& visit,
                   const std::atomic<bool>* stop) {
  const std::size_t length = records.record_length();
  const RecNo per_chunk = static_cast<RecNo>(std::max<std::size_t>(1, kChunkBytes / length));
  // Read in place where the records can be, which saves copying every byte of them.
  const std::shared_ptr<const char> in_place = records.in_place();
  // `bytes`: the thread's own buffer.
  const auto pass_range = [&](std::size_t part, std::string& bytes) {
    const RecordRange range = ranges[part];
    for (RecNo done = 0; done < range.count;) {
      if (stop && stop->load(std::memory_order_relaxed)) return;
      const RecNo n = std::min<RecNo>(per_chunk, range.count - done);
      const RecNo first = range.first + done;
      if (in_place && first - 1 + n <= records.count()) {
        visit(part, RecordChunk(first, n, {in_place.get() + std::size_t(first - 1) * length, std::size_t(n) * length},
                                length));
      } else {
        records.read(first, n, bytes);
        visit(part, RecordChunk(first, n, bytes, length));
      }
      done += n;
    }
  };
  // Each thread takes the next range not yet begun.
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failed(ranges.size());
  run_parts(std::min(ranges.size(), pass_cores()), [&](std::size_t) {
    std::string bytes;
    for (std::size_t part = next.fetch_add(1); part < ranges.size(); part = next.fetch_add(1)) try {
        pass_range(part, bytes);
      } catch (...) {
        failed[part] = std::current_exception();
      }
  });
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

}  // namespace kelv::rt
