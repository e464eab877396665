#pragma once
// The pages of one index file held in memory: read and checked on first use, written back
// when evicted or flushed. Changed pages reach the file only then, so an index file is
// consistent only after flush(); the index marks its header dirty before the first change
// so that a file left behind by a crash counts as stale.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/index/page_pool.hpp"
#include "runtime/io/file_system.hpp"

namespace kelv::rt::index {

class PageCache {
 public:
  // `page_count` pages exist in `file` (page 0, the header, is never cached here).
  // At most about `budget` pages stay in memory between operations.
  PageCache(io::File& file, std::string path, std::uint32_t page_count, std::size_t budget);
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  // Page `no` (1 <= no < page_count()), read and its checksum verified on first use; a
  // page that fails raises a Database error. The pointer stays valid until trim().
  char* page(std::uint32_t no);
  // Page `no` as held in memory now, or null when it is not loaded; no read, no check.
  const char* loaded(std::uint32_t no) const;
  // Notes that page `no` (obtained through page()) was changed.
  void mark_changed(std::uint32_t no);
  // A new zeroed page at the end of the file, already marked changed.
  std::uint32_t allocate();
  // Pages in the file, header included, counting those allocated but not yet written.
  std::uint32_t page_count() const { return page_count_; }

  // Writes every changed page, checksum first.
  void write_changed();
  // Evicts the least recently used pages over the budget, writing changed ones.
  void trim();

 private:
  struct Slot {
    char* bytes = nullptr;  // a buffer of pool_, or none
    std::uint64_t last_use = 0;
    bool changed = false;
  };
  void write_slot(std::uint32_t no, Slot& slot);
  // Page no's slot, its chunk made on first use; or null when the chunk was never made.
  Slot& slot(std::uint32_t no);
  const Slot* find(std::uint32_t no) const;
  // Calls visit(no, slot) for every slot made, in page order.
  template <typename Visit>
  void for_each_slot(Visit visit);

  io::File& file_;
  std::string path_;
  std::uint32_t page_count_;
  std::size_t budget_;
  std::uint64_t clock_ = 0;
  std::size_t loaded_ = 0;
  // Slots by page number in chunks, made when a page in them is first used: opening a
  // large index touches no memory for the pages it never reads. A page not in memory
  // has no bytes.
  static constexpr std::uint32_t kChunkShift = 9;
  static constexpr std::uint32_t kChunkSlots = 1u << kChunkShift;
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  PagePool pool_;
};

// Raises the Database error for a damaged index file.
[[noreturn]] void raise_damaged(const std::string& path, const std::string& what);

}  // namespace kelv::rt::index
