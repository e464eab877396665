#pragma once
// How a reader of a large file spreads it over the cores: on up to `threads` of them
// (0: all), in ranges of `range_bytes` of the file (0: the reader's own size). The result
// is the same whatever either is, which is what tests check with small ranges.

#include <cstddef>
#include <cstdint>

namespace kelv::rt {

struct ReadSpread {
  ReadSpread(std::size_t threads_ = 0, std::uint64_t range_bytes_ = 0)  // NOLINT(google-explicit-constructor)
      : threads(threads_), range_bytes(range_bytes_) {}

  std::uint64_t range_or(std::uint64_t own) const { return range_bytes == 0 ? own : range_bytes; }

  std::size_t threads;
  std::uint64_t range_bytes;
};

}  // namespace kelv::rt
