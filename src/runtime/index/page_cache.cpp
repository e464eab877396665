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
    : file_(file), path_(std::move(path)), page_count_(page_count), budget_(std::max<std::size_t>(budget, 16)),
      slots_(page_count) {}

char* PageCache::page(std::uint32_t no) {
  if (no == 0 || no >= page_count_) raise_damaged(path_, "page number out of range");
  Slot& slot = slots_[no];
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

void PageCache::mark_changed(std::uint32_t no) { slots_.at(no).changed = true; }

std::uint32_t PageCache::allocate() {
  const std::uint32_t no = page_count_++;
  slots_.emplace_back();
  Slot& slot = slots_.back();
  slot.bytes = pool_.take();
  std::memset(slot.bytes, 0, kPageSize);
  slot.changed = true;
  slot.last_use = ++clock_;
  ++loaded_;
  return no;
}

void PageCache::write_slot(std::uint32_t no, Slot& slot) {
  char* p = slot.bytes;
  put_u32(p, checksum(p + 4, kPageSize - 4));
  file_.write_at(std::uint64_t{no} * kPageSize, p, kPageSize);
  slot.changed = false;
}

void PageCache::write_changed() {
  for (std::uint32_t no = 1; no < page_count_; ++no)
    if (slots_[no].changed) write_slot(no, slots_[no]);
}

void PageCache::trim() {
  if (loaded_ <= budget_) return;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> by_use;
  by_use.reserve(loaded_);
  for (std::uint32_t no = 1; no < page_count_; ++no)
    if (slots_[no].bytes) by_use.emplace_back(slots_[no].last_use, no);
  const std::size_t evict = loaded_ - budget_ / 2;
  std::nth_element(by_use.begin(), by_use.begin() + evict, by_use.end());
  by_use.resize(evict);
  std::sort(by_use.begin(), by_use.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [use, no] : by_use) {
    Slot& slot = slots_[no];
    if (slot.changed) write_slot(no, slot);
    pool_.give_back(slot.bytes);
    slot.bytes = nullptr;
    --loaded_;
  }
}

}  // namespace kelv::rt::index
