#include "runtime/table/parallel_pass.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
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

// Each thread's buffer for a pass that copies the records, taken on the caller's
// thread (so that no thread maps memory of its own while the others run) and kept for
// the next pass: a buffer's page costs a fault at its first use, a slow one on some hosts.
class PassBuffers {
 public:
  PassBuffers(std::size_t count, std::size_t bytes) {
    const std::lock_guard<std::mutex> lock(kept_mutex_);
    while (taken_.size() < count && !kept_.empty()) {
      if (kept_.back().bytes >= bytes) taken_.push_back(std::move(kept_.back()));
      kept_.pop_back();
    }
    while (taken_.size() < count) taken_.push_back({std::make_unique_for_overwrite<char[]>(bytes), bytes});
  }
  ~PassBuffers() {
    const std::lock_guard<std::mutex> lock(kept_mutex_);
    for (Buffer& b : taken_) kept_.push_back(std::move(b));
  }
  PassBuffers(const PassBuffers&) = delete;
  PassBuffers& operator=(const PassBuffers&) = delete;
  char* at(std::size_t i) const { return i < taken_.size() ? taken_[i].bytes_at.get() : nullptr; }

 private:
  struct Buffer {
    std::unique_ptr<char[]> bytes_at;
    std::size_t bytes = 0;
  };
  std::vector<Buffer> taken_;
  static inline std::mutex kept_mutex_;
  static inline std::vector<Buffer> kept_;
};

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
  // `bytes`: the thread's own buffer (none when in place: a chunk past the records read
  // there is out of range, which read() raises before it writes).
  const auto pass_range = [&](std::size_t part, char* bytes) {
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
        visit(part, RecordChunk(first, n, {bytes, std::size_t(n) * length}, length));
      }
      done += n;
    }
  };
  // Each thread takes the next range not yet begun.
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failed(ranges.size());
  const std::size_t threads = std::min(ranges.size(), pass_cores());
  const PassBuffers buffers(in_place ? 0 : threads, std::size_t(per_chunk) * length);
  run_parts(threads, [&](std::size_t t) {
    char* bytes = buffers.at(t);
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
