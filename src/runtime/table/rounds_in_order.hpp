#pragma once
// Work whose results go on in order: a round of work at a time (shared among the cores
// by the caller), while the round before is handed on, on the caller's thread. What is
// handed on is the same however many threads there were.

#include <cstdint>
#include <functional>

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

// The places a caller keeps for a pass in `parts` ranges a round: two rounds are under
// way at once.
inline std::size_t round_places(std::size_t parts) { return 2 * parts; }

// Calls work(slot, round) for rounds 0 to rounds - 1, slot being round % 2, then
// hand_on(slot, round) in round order on the caller's thread. Round r + 1 is worked
// while round r is handed on, and begins only once round r's work ended; a slot is not
// worked again before it was handed on. Once hand_on returns false, no round after it
// is handed on (one under way is waited for). A failure of work is raised where its
// round would have been handed on.
void rounds_in_order(std::uint64_t rounds, const std::function<void(std::size_t slot, std::uint64_t round)>& work,
                     const std::function<bool(std::size_t slot, std::uint64_t round)>& hand_on);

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

// Calls visit(place, chunk) for the chunks of every range of a round of at most
// `parts` * `per_range` records, then hand_on(place, range) for each range of the round
// in record order. The places of a round are not visited again before they were handed
// on; hand_on leaves its place ready for the next round.
void pass_in_rounds(const StoredRecords& records, std::size_t parts, RecNo per_range,
                    const std::function<void(std::size_t place, const RecordChunk& chunk)>& visit,
                    const std::function<void(std::size_t place, const RecordRange& range)>& hand_on);

}  // namespace kelv::rt
