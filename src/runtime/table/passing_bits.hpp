#pragma once
// The records of a table that pass a condition, as bits, from one pass shared among the
// cores (parallel_pass.hpp): each range tests its records with its own copy of the
// condition, whose variables keep the values they have when the pass begins.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/record_condition.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

// Sets bit rec - 1 of `bits` for every one of `records` that passes `condition`; `bits`
// holds a bit for every record. `parts` as for split_records, 0: as many as serve; `stop`
// as for parallel_pass. Errors as RecordCondition::test.
void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  std::size_t parts = 0, const std::atomic<bool>* stop = nullptr);

// Told on the pass's thread, after each chunk of range `part`, that the bits of that
// range's records up to `through` are set and that no word holding them will be written
// again; ranges as for parallel_pass (each but the last a whole number of words).
using MarkedThrough = std::function<void(std::size_t part, RecNo through)>;

// As above over the given `ranges` of records, telling `marked` as the ranges go.
void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  const std::vector<RecordRange>& ranges, const std::atomic<bool>* stop,
                  const MarkedThrough& marked);

}  // namespace kelv::rt
