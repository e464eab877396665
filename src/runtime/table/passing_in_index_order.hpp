#pragma once
// The records of a table that pass a condition, in the order of one of its indexes. One
// pass in file order tests every record. When few pass, the keys of those met on the way
// are sorted (as the index orders its entries: by key, equal keys by record number) and
// the index is not read at all; when many pass, the index is walked over a bitmap of the
// passing records, so memory stays small however many pass.

#include <cstddef>
#include <functional>

#include "runtime/expr/record_key.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/table/record_condition.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

// How many passing records are sorted rather than walked for, over a table of `records`
// records and keys of `key_width` bytes: their keys take at most 8 MB.
std::size_t records_worth_sorting(RecNo records, std::size_t key_width);

// Calls visit(rec) for every record of `table` that passes `condition`, in the order of
// `index`, whose key is `key` and which fits the table. When more than `sort_at_most`
// pass, the index is walked. The pass over the table is shared among `parts` threads
// (0: as many as serve, see pass_ranges), with copies of the condition that read the
// variables' values of the moment; visit is called on the caller's thread only. Errors
// as RecordCondition::test.
void for_each_passing_in_index_order(TableFile& table, RecordCondition& condition, expr::RecordKey& key,
                                     index::IndexFile& index, std::size_t sort_at_most,
                                     const std::function<void(RecNo)>& visit, std::size_t parts = 0);

}  // namespace kelv::rt
