#include "runtime/index/page_pool.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "runtime/index/index_format.hpp"

namespace kelv::rt::index {

namespace {
constexpr std::size_t kMaxBlockPages = 256;  // 1 MB
}

PagePool::~PagePool() {
  for (const Block& b : blocks_) munmap(b.base, b.bytes);
}

char* PagePool::take() {
  if (free_.empty()) {
    const std::size_t pages = next_block_pages_;
    const std::size_t bytes = pages * kPageSize;
    // Populated up front: one call faults in the whole block instead of a trap per page.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    char* base = static_cast<char*>(p);
    blocks_.push_back({base, bytes});
    free_.reserve(free_.size() + pages);
    // Handed out from the block's start, so neighbouring loads stay close in memory.
    for (std::size_t i = pages; i-- > 0;) free_.push_back(base + i * kPageSize);
    next_block_pages_ = std::min(pages * 2, kMaxBlockPages);
  }
  char* page = free_.back();
  free_.pop_back();
  return page;
}

}  // namespace kelv::rt::index
