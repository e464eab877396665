#pragma once
// Page buffers for the page cache. They are carved from large blocks whose memory is
// mapped in one go, and come back to a free list when a page is evicted: loading a cold
// page then costs neither an allocation nor a page fault of its own.

#include <cstddef>
#include <vector>

namespace kelv::rt::index {

class PagePool {
 public:
  PagePool() = default;
  PagePool(const PagePool&) = delete;
  PagePool& operator=(const PagePool&) = delete;
  // Unmaps every block; buffers taken from the pool are then invalid.
  ~PagePool();

  // A buffer of kPageSize bytes with unspecified contents, valid until give_back() or the
  // pool's end. Throws std::bad_alloc when memory cannot be had.
  char* take();
  // Returns a buffer obtained through take() for reuse.
  void give_back(char* page) { free_.push_back(page); }

 private:
  struct Block {
    char* base;
    std::size_t bytes;
  };
  std::vector<Block> blocks_;
  std::vector<char*> free_;
  std::size_t next_block_pages_ = 16;  // doubles up to a cap, so a small index stays small
};

}  // namespace kelv::rt::index
