#pragma once
// The bulk build of all the indexes of a table from one pass over its records shared
// among the cores: every index's keys are gathered in the same pass, each index is sorted
// on every core and its leaves filled on every core. The files are then written one
// after the other in the order given, their bytes those of building the indexes one by
// one, and the writes (spilled runs included) come one at a time in one order however
// many threads there are. Each file is replaced whole, and only once all are written:
// they are synced and renamed in order at the end, so a failure before that leaves every
// index as it was.
//
// Memory: the keys of every index at once (SortedKeys), except that an index whose keys
// take more than KeySpill::kRunBytes is sorted in runs through a spill file; the runs
// of all those together take about `spill_budget` bytes of keys, and as much again for
// the last runs on their way to the spill files while the next are gathered.

#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

struct AtOnce {
  // The runs on their way to the spill files take as much again: twice this in all.
  static constexpr std::size_t kSpillBudget = 64 << 20;
  std::size_t parts = 1;  // threads
  std::size_t spill_budget = kSpillBudget;
  std::size_t run_bytes = index::KeySpill::kRunBytes;  // an index's keys above it are sorted in runs
};

// Builds the index of every spec anew; `built`, when given, is called with n after index n
// is written, in order.
void build_indexes_at_once(io::FileSystem& fs, TableFile& table, const std::vector<IndexSpec>& specs,
                           const AtOnce& shape, const std::function<void(std::size_t n)>& built = {});

}  // namespace kelv::rt
