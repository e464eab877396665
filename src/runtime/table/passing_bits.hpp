#pragma once
// The records of a table that pass a condition, as bits, from one pass shared among the
// cores (parallel_pass.hpp): each range tests its records with its own copy of the
// condition, whose variables keep the values they have when the pass begins.

#include <atomic>
#include <cstdint>
#include <vector>

#include "runtime/table/record_condition.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

// Sets bit rec - 1 of `bits` for every one of `records` that passes `condition`; `bits`
// holds a bit for every record. `parts` as for split_records, 0: as many as serve; `stop`
// as for parallel_pass. Errors as RecordCondition::test.
void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  std::size_t parts = 0, const std::atomic<bool>* stop = nullptr);

}  // namespace kelv::rt
