#pragma once
// A pass over every record whose results go on in record order: a round of records at a
// time is shared among the cores (parallel_pass), each range into a place of its own,
// while the round before is handed on, range by range, on the caller's thread. What is
// handed on is the same however many threads there were.

#include <functional>

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

// The places a caller keeps for a pass in `parts` ranges a round: two rounds are under
// way at once.
inline std::size_t round_places(std::size_t parts) { return 2 * parts; }

// Calls visit(place, chunk) for the chunks of every range of a round of at most
// `parts` * `per_range` records, then hand_on(place, range) for each range of the round
// in record order. The places of a round are not visited again before they were handed
// on; hand_on leaves its place ready for the next round.
void pass_in_rounds(const StoredRecords& records, std::size_t parts, RecNo per_range,
                    const std::function<void(std::size_t place, const RecordChunk& chunk)>& visit,
                    const std::function<void(std::size_t place, const RecordRange& range)>& hand_on);

}  // namespace kelv::rt
