/*
 * Merges writes into one span from lowest to highest offset, gaps included, and starts writeback
 * once that span reaches 8 MiB.
 */
#include "runtime/io/writeback_ahead.hpp"

#include <algorithm>

namespace kelv::rt::io {

void WrittenAhead::wrote(File& file, std::uint64_t offset, std::uint64_t n) {
  low_ = std::min(low_, offset);
  high_ = std::max(high_, offset + n);
  if (high_ - low_ < kStartEvery) return;
  file.start_writeback(low_, high_ - low_);
  // An empty span: the next min and max take its bounds.
  low_ = UINT64_MAX;
  high_ = 0;
}

void WritebackAhead::write_at(std::uint64_t offset, const void* buf, std::size_t n) {
  file_.write_at(offset, buf, n);
  written_.wrote(file_, offset, n);
}

}  // namespace kelv::rt::io
