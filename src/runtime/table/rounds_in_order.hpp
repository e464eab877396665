#pragma once
// Work whose results go on in order: items worked on several threads while those before
// them are handed on, on the caller's thread. What is handed on is the same however many
// threads there were.

#include <cstdint>
#include <functional>

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

// The places a caller keeps for work on `parts` threads: twice as many items as threads
// are under way at once.
inline std::size_t round_places(std::size_t parts) { return 2 * parts; }

// Calls work(place, item) for items 0 to items - 1 on up to `threads` threads that last
// the whole run, each item into place item % places, and hand_on(place, item) for each
// item in order on the caller's thread as soon as it and those before it are done. An
// item is begun only once the one `places` before it was handed on, so memory stays that
// of the places. Once hand_on returns false, no item after it is handed on. A failure
// of work is raised where its item would have been handed on. One thread, or one item,
// is worked on the caller's thread, nothing started.
void items_in_order(std::uint64_t items, std::size_t threads, std::size_t places,
                    const std::function<void(std::size_t place, std::uint64_t item)>& work,
                    const std::function<bool(std::size_t place, std::uint64_t item)>& hand_on);

// Calls visit(place, chunk) for the chunks of every range of `per_range` records, on up
// to `parts` threads, then hand_on(place, range) for each range in record order; there
// are round_places(parts) places. A place is not visited again before it was handed on;
// hand_on leaves it ready for the next range.
void pass_in_rounds(const StoredRecords& records, std::size_t parts, RecNo per_range,
                    const std::function<void(std::size_t place, const RecordChunk& chunk)>& visit,
                    const std::function<void(std::size_t place, const RecordRange& range)>& hand_on);

}  // namespace kelv::rt
