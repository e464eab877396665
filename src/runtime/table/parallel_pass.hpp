#pragma once
// A pass over every record of a table shared among the cores: the records are split
// into ranges of consecutive records, one per thread, each read in windows of its own
// (or, for a table that reads its passes in place, where they stand: no copy at all).
// A caller keeps one result per range and joins them in range order, so what it hands
// on is exactly what one pass from the first record to the last would give.
//
// A pass reads the records as they stand when it begins (StoredRecords). Visitors run
// at once on several threads: each may touch only what belongs to its own part.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/table/table_file.hpp"

namespace kelv::rt {

// Records first to first + count - 1.
struct RecordRange {
  RecNo first = 1;
  RecNo count = 0;
};

// Consecutive records of one range as stored, deletion flag first.
class RecordChunk {
 public:
  RecordChunk(RecNo first, RecNo count, std::string_view bytes, std::size_t record_length)
      : first_(first), count_(count), bytes_(bytes), length_(record_length) {}
  RecNo first() const { return first_; }
  RecNo count() const { return count_; }
  // Record rec, first() <= rec < first() + count().
  std::string_view record(RecNo rec) const {
    return bytes_.substr(std::size_t(rec - first_) * length_, length_);
  }
  // Records are laid end to end, this many bytes apart.
  std::size_t record_length() const { return length_; }

 private:
  RecNo first_;
  RecNo count_;
  std::string_view bytes_;
  std::size_t length_;
};

// The threads a pass may use at most: one per core.
std::size_t pass_cores();

// How many parts a pass over `records` records is worth: one per core, and fewer for a
// table too small to repay starting a thread.
std::size_t pass_parts(RecNo records);

// How many ranges a pass over `records` records is best split into when each range's
// result is small: a few per thread, so that threads that start late or lose their
// core for a while leave their ranges to the others (parallel_pass).
std::size_t pass_ranges(RecNo records);

// Records 1 to `records` in at most `parts` ranges, in record order, each but the last
// a multiple of 64 records long (so that parts fill whole words of a bitmap).
std::vector<RecordRange> split_records(RecNo records, std::size_t parts);

// Runs work(part) for part 0 to parts - 1, each on its own thread (part 0 on the
// caller's), and returns once all have ended. The error of the lowest part that failed
// is raised again, so a failure reads the same however the threads ran.
void run_parts(std::size_t parts, const std::function<void(std::size_t part)>& work);

// Calls visit(part, chunk) for every chunk of records of range `part`, the chunks of one
// range in record order, the ranges at once: one thread a range, or, for more ranges than
// pass_parts threads, each thread takes the next range not yet begun (one range is
// visited by one thread at a time). Once `stop` (when given) turns true, the ranges end
// early. The error of the lowest range that failed is raised again. Raises a Database error when the file is shorter than its
// header says.
void parallel_pass(const StoredRecords& records, const std::vector<RecordRange>& ranges,
                   const std::function<void(std::size_t part, const RecordChunk& chunk)>& visit,
                   const std::atomic<bool>* stop = nullptr);
inline void parallel_pass(TableFile& table, const std::vector<RecordRange>& ranges,
                          const std::function<void(std::size_t part, const RecordChunk& chunk)>& visit) {
  parallel_pass(table.stored_records(), ranges, visit);
}

}  // namespace kelv::rt
