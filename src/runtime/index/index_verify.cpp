// The whole-index check: every page read once in file order (large sequential reads, the
// checksum of each), then the tree walked over what the pages told, so the time is one
// read of the file however many entries it holds.

#include <cstring>

#include <string>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/index/index_format.hpp"

namespace kelv::rt::index {
namespace {

constexpr std::uint32_t kPagesPerRead = 16;  // 64 KB: read, checked and compared while in the cache

// What the walk needs of a page: a leaf's links, count and first and last entries, or a
// branch whole, these bytes kept in one buffer for all pages.
struct PageFacts {
  std::uint8_t kind = 0;
  std::uint32_t count = 0;
  std::uint32_t next = 0;
  std::uint32_t prev = 0;
  std::size_t kept = 0;  // where its bytes begin in the buffer
};

struct Walk {
  Walk(const std::vector<PageFacts>& p, const std::vector<char>& k, std::size_t entry_size)
      : pages(p), kept(k), e(entry_size), reached(p.size(), false) {}

  const std::vector<PageFacts>& pages;
  const std::vector<char>& kept;
  std::size_t e;
  std::vector<bool> reached;
  int leaf_depth = -1;
  std::uint32_t previous_leaf = 0;
  std::uint64_t entries = 0;
  std::string problem;

  bool fail(std::string what) {
    problem = std::move(what);
    return false;
  }

  // The subtree at page `no`, depth `depth`: every entry at or above *lo and below *hi
  // (null: unbounded).
  bool visit(std::uint32_t no, const std::string* lo, const std::string* hi, int depth) {
    if (no == 0 || no >= pages.size()) return fail("child page number out of range");
    if (reached[no]) return fail("page " + std::to_string(no) + " reached twice");
    reached[no] = true;
    const PageFacts& p = pages[no];
    if (p.kind == kLeafPage) {
      if (leaf_depth < 0) leaf_depth = depth;
      if (depth != leaf_depth) return fail("leaves at different depths");
      if (p.prev != previous_leaf) return fail("leaf " + std::to_string(no) + " links back to the wrong leaf");
      if (previous_leaf != 0 && pages[previous_leaf].next != no)
        return fail("leaf " + std::to_string(previous_leaf) + " links on to the wrong leaf");
      previous_leaf = no;
      entries += p.count;
      if (p.count == 0) return true;
      const std::string first(kept.data() + p.kept, e), last(kept.data() + p.kept + e, e);
      if ((lo && first < *lo) || (hi && !(last < *hi)))
        return fail("branch pages do not lead to the entries of leaf " + std::to_string(no));
      return true;
    }
    if (depth >= 32) return fail("tree too deep");
    const char* b = kept.data() + p.kept;
    auto separator = [&](std::uint32_t i) { return std::string(b + kPageHeaderSize + i * (e + 4), e); };
    auto child = [&](std::uint32_t i) {
      return i == 0 ? get_u32(b + 8) : get_u32(b + kPageHeaderSize + (i - 1) * (e + 4) + e);
    };
    std::string left = lo ? *lo : std::string();
    const std::string* low = lo;
    for (std::uint32_t i = 0; i <= p.count; ++i) {
      std::string right;
      const std::string* high = hi;
      if (i < p.count) {
        right = separator(i);
        // Strictly rising within the page; the first may equal the bound from above.
        const bool below_left = low && (i == 0 ? right < *low : !(*low < right));
        if (below_left || (hi && !(right < *hi))) return fail("separators out of order in page " + std::to_string(no));
        high = &right;
      }
      if (!visit(child(i), low, high, depth + 1)) return false;
      left = std::move(right);
      low = &left;
    }
    return true;
  }
};

}  // namespace

std::string IndexFile::verify() {
  try {
    return check_whole();
  } catch (const Error& e) {
    return e.info().description;
  }
}

std::string IndexFile::check_whole() {
  const std::size_t e = entry_size_;
  const std::size_t w = identity_.key_width;
  const std::uint32_t page_count = cache_.page_count();
  std::vector<PageFacts> facts(page_count);
  std::vector<char> kept;
  std::vector<char> chunk(std::size_t{kPagesPerRead} * kPageSize);
  for (std::uint32_t from = 1; from < page_count; from += kPagesPerRead) {
    const std::uint32_t n = std::min(kPagesPerRead, page_count - from);
    // Pages changed since the last flush are read where they are current: in memory.
    const std::size_t got = file_->read_at(std::uint64_t{from} * kPageSize, chunk.data(), std::size_t{n} * kPageSize);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t no = from + i;
      const char* p = cache_.loaded(no);
      if (!p) {
        if (got < std::size_t{i + 1} * kPageSize) return "file shorter than its page count";
        p = chunk.data() + std::size_t{i} * kPageSize;
        if (get_u32(p) != checksum(p + 4, kPageSize - 4)) return "page " + std::to_string(no) + " fails its checksum";
      }
      PageFacts& f = facts[no];
      f.kind = static_cast<std::uint8_t>(p[4]);
      f.count = get_u16(p + 6);
      const char* first = p + kPageHeaderSize;
      if (f.kind == kLeafPage) {
        if (f.count > leaf_capacity(w)) return "bad leaf page " + std::to_string(no);
        f.next = get_u32(p + 8);
        f.prev = get_u32(p + 12);
        if (f.next >= page_count || f.prev >= page_count) return "bad leaf page " + std::to_string(no);
        for (std::uint32_t k = 0; k < f.count; ++k) {
          const char* entry = first + k * e;
          if (get_recno(entry + w) == 0) return "entry with record number 0";
          if (k > 0 && !entry_before(entry - e, entry, e))
            return "entries out of order in leaf " + std::to_string(no);
        }
        if (f.count > 0) {
          f.kept = kept.size();
          kept.insert(kept.end(), first, first + e);
          kept.insert(kept.end(), first + (f.count - 1) * e, first + f.count * e);
        }
      } else if (f.kind == kBranchPage) {
        if (f.count > branch_capacity(w)) return "bad branch page " + std::to_string(no);
        f.kept = kept.size();
        kept.insert(kept.end(), p, p + kPageSize);
      } else {
        return "unknown page kind at page " + std::to_string(no);
      }
    }
  }
  Walk walk(facts, kept, e);
  if (!walk.visit(root_, nullptr, nullptr, 0)) return walk.problem;
  if (walk.previous_leaf != 0 && facts[walk.previous_leaf].next != 0) return "the last leaf links on";
  if (walk.entries < entry_count_) return "fewer entries than the header counts";
  if (walk.entries > entry_count_) return "more entries than the header counts";
  return "";
}

}  // namespace kelv::rt::index
