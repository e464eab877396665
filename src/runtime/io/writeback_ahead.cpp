#include "runtime/io/writeback_ahead.hpp"

#include <algorithm>

namespace kelv::rt::io {

void WritebackAhead::write_at(std::uint64_t offset, const void* buf, std::size_t n) {
  file_.write_at(offset, buf, n);
  low_ = std::min(low_, offset);
  high_ = std::max(high_, offset + n);
  if (high_ - low_ < kStartEvery) return;
  file_.start_writeback(low_, high_ - low_);
  low_ = UINT64_MAX;
  high_ = 0;
}

}  // namespace kelv::rt::io
