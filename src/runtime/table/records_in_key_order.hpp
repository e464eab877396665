#pragma once
// The records of a table that pass a test, in the order an index on a key would give
// them (by key, equal keys by record number), without the index: for a reader that finds
// the index not fitting and may not rebuild it. Memory: the passing records' keys.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/record_key.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

void for_each_in_key_order(TableFile& table, expr::RecordKey& key,
                           const std::function<bool(std::string_view record)>& passes,
                           const std::function<void(RecNo)>& visit);

// Calls visit for each of `records` (in record order, `keys` holding theirs, `width` bytes
// each) in key order, equal keys in record order. Takes the memory of `keys`.
void visit_in_key_order(const std::vector<RecNo>& records, std::string&& keys, std::size_t width,
                        const std::function<void(RecNo)>& visit);

}  // namespace kelv::rt
