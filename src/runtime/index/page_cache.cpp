/*
 * Serves an index file's pages from pooled memory buffers, with one slot per page holding the
 * buffer, its last use and whether it changed. page() fills a slot from the file and allocate()
 * fills one with zeros; both stamp it from a running clock. Changes stay in memory until
 * write_changed() or trim() writes them back. Nothing here calls trim(), so the cache can outgrow
 * its budget until the caller does, and pointers from page() must not be kept across that call.
 */
#include "runtime/index/page_cache.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/index/index_format.hpp"

namespace kelv::rt::index {

void raise_damaged(const std::string& path, const std::string& what) {
  ErrorInfo info;
  info.kind = ErrorKind::Database;
  info.description = "index damaged: " + what;
  info.values = {path};
  raise(std::move(info));
}

PageCache::PageCache(io::File& file, std::string path, std::uint32_t page_count, std::size_t budget)
    : file_(file), path_(std::move(path)), page_count_(page_count), budget_(std::max<std::size_t>(budget, 16)) {}

// Page 1000 is in chunk 1000 >> 9 = 1, at slot 1000 & 511 = 488. Growing chunks_ moves the chunk
// pointers but not the slots, so a Slot reference stays valid.
PageCache::Slot& PageCache::slot(std::uint32_t no) {
  const std::uint32_t chunk = no >> kChunkShift;
  if (chunk >= chunks_.size()) chunks_.resize(chunk + 1);
  if (!chunks_[chunk]) chunks_[chunk] = std::make_unique<Slot[]>(kChunkSlots);
  return chunks_[chunk][no & (kChunkSlots - 1)];
}

const PageCache::Slot* PageCache::find(std::uint32_t no) const {
  const std::uint32_t chunk = no >> kChunkShift;
  if (chunk >= chunks_.size() || !chunks_[chunk]) return nullptr;
  return &chunks_[chunk][no & (kChunkSlots - 1)];
}

template <typename Visit>
void PageCache::for_each_slot(Visit visit) {
  for (std::uint32_t chunk = 0; chunk < chunks_.size(); ++chunk) {
    if (!chunks_[chunk]) continue;
    const std::uint32_t first = chunk << kChunkShift;
    // The last chunk usually has slots beyond the file's end, hence the bound.
    const std::uint32_t end = std::min(page_count_, first + kChunkSlots);
    for (std::uint32_t no = std::max(first, 1u); no < end; ++no) visit(no, chunks_[chunk][no - first]);
  }
}

const char* PageCache::loaded(std::uint32_t no) const {
  const Slot* s = no < page_count_ ? find(no) : nullptr;
  return s ? s->bytes : nullptr;
}

char* PageCache::page(std::uint32_t no) {
  if (no == 0 || no >= page_count_) raise_damaged(path_, "page number out of range");
  Slot& slot = this->slot(no);
  if (!slot.bytes) {
    char* bytes = pool_.take();
    // A page that fails goes back to the pool; the slot stays empty.
    auto fail = [&](const std::string& what) {
      pool_.give_back(bytes);
      raise_damaged(path_, what);
    };
    std::size_t got = 0;
    try {
      got = file_.read_at(std::uint64_t{no} * kPageSize, bytes, kPageSize);
    } catch (...) {
      pool_.give_back(bytes);
      throw;
    }
    if (got != kPageSize) fail("file shorter than its page count");
    if (get_u32(bytes) != checksum(bytes + 4, kPageSize - 4))
      fail("page " + std::to_string(no) + " fails its checksum");
    slot.bytes = bytes;
    ++loaded_;
  }
  slot.last_use = ++clock_;
  return slot.bytes;
}

// Must come before a trim() that could evict the page, since eviction drops an unmarked buffer
// without writing it.
void PageCache::mark_changed(std::uint32_t no) {
  if (no == 0 || no >= page_count_) raise_damaged(path_, "page number out of range");
  slot(no).changed = true;
}

std::uint32_t PageCache::allocate() {
  const std::uint32_t no = page_count_++;
  Slot& slot = this->slot(no);
  slot.bytes = pool_.take();
  std::memset(slot.bytes, 0, kPageSize);
  slot.changed = true;
  slot.last_use = ++clock_;
  ++loaded_;
  return no;
}

void PageCache::write_slot(std::uint32_t no, Slot& slot) {
  char* p = slot.bytes;
  // The checksum sits in the page's first four bytes and covers the rest, so it is computed here,
  // after the last change.
  put_u32(p, checksum(p + 4, kPageSize - 4));
  file_.write_at(std::uint64_t{no} * kPageSize, p, kPageSize);
  // Cleared after the write, so a write that throws leaves the page still marked.
  slot.changed = false;
}

void PageCache::write_changed() {
  for_each_slot([&](std::uint32_t no, Slot& slot) {
    if (slot.changed) write_slot(no, slot);
  });
}

void PageCache::trim() {
  if (loaded_ <= budget_) return;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> by_use;
  by_use.reserve(loaded_);
  for_each_slot([&](std::uint32_t no, const Slot& slot) {
    if (slot.bytes) by_use.emplace_back(slot.last_use, no);
  });
  // Goes down to half the budget, so that trimming does not recur at each new page: with a budget
  // of 1000 and 1001 loaded, 501 go and 500 stay.
  const std::size_t evict = loaded_ - budget_ / 2;
  std::nth_element(by_use.begin(), by_use.begin() + evict, by_use.end());
  by_use.resize(evict);
  // Page order makes the writes run forward through the file.
  std::sort(by_use.begin(), by_use.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [use, no] : by_use) {
    Slot& slot = this->slot(no);
    if (slot.changed) write_slot(no, slot);
    pool_.give_back(slot.bytes);
    slot.bytes = nullptr;
    --loaded_;
  }
}

}  // namespace kelv::rt::index
