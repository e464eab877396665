// The bulk build: the keys sorted (sorted_keys.hpp), then leaves written from left to
// right and the branch levels above them.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/index/index_format.hpp"
#include "runtime/index/sorted_keys.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/io/temporary_file.hpp"
#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt::index {

namespace {

// Pages go out in large sequential writes.
class PageWriter {
 public:
  explicit PageWriter(io::File& file) : file_(file) { buffer_.reserve(kBatch * kPageSize); }
  // A zeroed page to fill; it is written as page number `next_page()` was before the call.
  char* add() {
    if (buffer_.size() == kBatch * kPageSize) drain();
    buffer_.resize(buffer_.size() + kPageSize, '\0');
    ++next_;
    return buffer_.data() + buffer_.size() - kPageSize;
  }
  // Pages filled and checksummed already, written as add() one by one would write them.
  void write_pages(const char* pages, std::size_t count) {
    for (std::size_t i = 0; i < count;) {
      if (buffer_.empty() && count - i >= kBatch) {
        file_.write_at(std::uint64_t{written_} * kPageSize, pages + i * kPageSize, kBatch * kPageSize);
        written_ += kBatch;
        next_ += kBatch;
        i += kBatch;
        continue;
      }
      std::memcpy(add(), pages + i * kPageSize, kPageSize);
      ++i;
    }
  }
  std::uint32_t next_page() const { return next_; }
  static constexpr std::size_t kBatch = 64;
  void drain() {
    for (std::size_t off = 0; off < buffer_.size(); off += kPageSize)
      put_u32(&buffer_[off], checksum(&buffer_[off + 4], kPageSize - 4));
    if (!buffer_.empty()) file_.write_at(std::uint64_t{written_} * kPageSize, buffer_.data(), buffer_.size());
    written_ += static_cast<std::uint32_t>(buffer_.size() / kPageSize);
    buffer_.clear();
  }

 private:
  io::File& file_;
  std::vector<char> buffer_;
  std::uint32_t next_ = 1;     // page 0 is the header, written last
  std::uint32_t written_ = 1;
};

constexpr std::size_t kReadAhead = 16;  // entries between asking for a key and copying it

struct Child {
  std::uint32_t page;
  std::size_t first;  // offset of its first entry in the level's separator buffer
};

// The leaves: consecutive pages from page 1, so the links are known before the pages are
// written; `cap` entries each, the last one the rest.
struct Leaves {
  std::uint32_t count;
  std::size_t cap;
  std::uint32_t entries;
  std::size_t width;

  // Fills the zeroed page of leaf l from the sorted keys, taken at random or, through
  // `in_order` when given, in order from the leaf's first key on.
  void fill(char* p, std::uint32_t l, SortedKeys& sorted, SortedKeys::Cursor* in_order = nullptr) const {
    const std::uint32_t no = l + 1;
    const std::size_t e = width + 4;
    const std::size_t first = std::size_t{l} * cap;
    const std::size_t n = std::min<std::size_t>(cap, entries - first);
    p[4] = static_cast<char>(kLeafPage);
    put_u16(p + 6, static_cast<std::uint16_t>(n));
    put_u32(p + 8, l + 1 < count ? no + 1 : 0);
    put_u32(p + 12, l > 0 ? no - 1 : 0);
    for (std::size_t i = 0; i < n; ++i) {
      char* entry = p + kPageHeaderSize + i * e;
      if (in_order) {
        put_recno(entry + width, in_order->next(entry));
        continue;
      }
      sorted.prefetch(first + i + kReadAhead);
      put_recno(entry + width, sorted.take(first + i, entry));
    }
  }
};

// Only a missing file, an empty one or one of our index files (our header, whatever is
// damaged behind it) is replaced: a name that a settings file gives may be anybody's file.
void refuse_foreign_file(io::FileSystem& fs, const std::string& path) {
  const io::FileKind kind = fs.kind(fs.resolve_links(path));
  if (kind == io::FileKind::Missing) return;
  if (kind == io::FileKind::Regular) {
    char magic[sizeof kMagic] = {};
    const std::size_t got = fs.open(path, io::OpenMode::Read)->read_at(0, magic, sizeof magic);
    if (got == 0 || (got == sizeof magic && std::memcmp(magic, kMagic, sizeof magic) == 0)) return;
  }
  raise({.kind = ErrorKind::Open, .description = "not an index file", .operation = "INDEX", .values = {path},
         .dos_error = 5});
}

void check_width(const std::string& path, const IndexIdentity& identity) {
  const std::size_t w = identity.key_width;
  if (w == 0 || w > kMaxKeyWidth || identity.key_expression.size() > kMaxExpressionLength) {
    ErrorInfo info;
    info.kind = ErrorKind::Database;
    info.description = "index key width " + std::to_string(w) + " out of range";
    info.values = {path};
    raise(std::move(info));
  }
}

}  // namespace

KeySpill spill_beside(io::FileSystem& fs, const std::string& index_path) {
  // One suffix, also beside an index that is itself written under a temporary name.
  return {.fs = &fs, .path = io::temporary_name(io::without_temporary_suffix(index_path) + ".KEYS")};
}

void IndexFile::build(io::FileSystem& fs, const std::string& path, const IndexIdentity& identity,
                      const KeySource& keys) {
  check_width(path, identity);
  refuse_foreign_file(fs, path);
  const KeySpill spill = spill_beside(fs, path);
  SortedKeys sorted(identity.record_count, identity.key_width, keys, &spill);
  sorted.sort();
  build(fs, path, identity, sorted);
}

void IndexFile::build(io::FileSystem& fs, const std::string& path, const IndexIdentity& identity,
                      SortedKeys& sorted, std::size_t parts) {
  build_pending(fs, path, identity, sorted, parts)->commit();
}

std::unique_ptr<io::PendingReplacement> IndexFile::build_pending(io::FileSystem& fs, const std::string& path,
                                                                 const IndexIdentity& identity, SortedKeys& sorted,
                                                                 std::size_t parts) {
  check_width(path, identity);
  refuse_foreign_file(fs, path);
  const std::size_t w = identity.key_width;
  const std::uint32_t n = sorted.size();
  // Written far faster than the disk takes it: synced on the way, the file is nearly all
  // on the disk by the time the batch commits it.
  auto replacement = std::make_unique<io::PendingReplacement>(fs, path, io::Holder::Nobody, io::Ahead::Synced);
  replacement->write([&](io::File& written) {
    io::File* file = &written;
    PageWriter out(*file);
    const std::size_t e = w + 4;
    // Leaves keep a tenth free, so that the first inserts into them do not split them.
    const std::size_t leaf_cap = std::max<std::size_t>(1, leaf_capacity(w) - leaf_capacity(w) / 10);
    const std::uint32_t leaves = std::max<std::uint32_t>(1, static_cast<std::uint32_t>((n + leaf_cap - 1) / leaf_cap));

    const Leaves leaf{leaves, leaf_cap, n, w};
    std::vector<char> seps;  // first entry of each child of the level being built
    std::vector<Child> level;
    level.reserve(leaves);
    auto note = [&](std::uint32_t l, const char* p) {
      level.push_back(Child{l + 1, seps.size()});
      seps.insert(seps.end(), p + kPageHeaderSize, p + kPageHeaderSize + e);
    };
    if (parts <= 1) {
      for (std::uint32_t l = 0; l < leaves; ++l) {
        char* p = out.add();
        leaf.fill(p, l, sorted);
        note(l, p);
      }
    } else {
      // A group of leaves at a time, filled on every core and written in order. Keys
      // sorted in runs are read by a cursor a thread from its first leaf on, which first
      // skips a few thousand keys: their groups are larger, so that the skip costs little.
      const bool merged = sorted.in_order_only();
      const std::uint32_t per_group = static_cast<std::uint32_t>(PageWriter::kBatch * (merged ? 8 : 1) * parts);
      std::vector<char> group;
      for (std::uint32_t from = 0; from < leaves; from += per_group) {
        const std::uint32_t count = std::min(per_group, leaves - from);
        group.resize(std::size_t{count} * kPageSize);
        run_parts(parts, [&](std::size_t part) {
          const std::uint32_t mine = count * part / parts;
          std::unique_ptr<SortedKeys::Cursor> cursor;
          if (merged && mine < count * (part + 1) / parts)
            cursor = std::make_unique<SortedKeys::Cursor>(sorted, std::size_t{from + mine} * leaf_cap);
          for (std::uint32_t l = mine; l < count * (part + 1) / parts; ++l) {
            char* p = group.data() + std::size_t{l} * kPageSize;
            std::memset(p, 0, kPageSize);
            leaf.fill(p, from + l, sorted, cursor.get());
            put_u32(p, checksum(p + 4, kPageSize - 4));
          }
        });
        for (std::uint32_t l = 0; l < count; ++l) note(from + l, group.data() + std::size_t{l} * kPageSize);
        out.write_pages(group.data(), count);
      }
    }
    // Sorted keys are no longer needed; give their memory back before the branches.
    sorted.release();

    const std::size_t fan = branch_capacity(w) + 1;
    while (level.size() > 1) {
      std::vector<char> up_seps;
      std::vector<Child> up;
      for (std::size_t start = 0; start < level.size(); start += fan) {
        std::size_t count = std::min(fan, level.size() - start);
        // Never leave a last branch with a single child.
        if (level.size() - start - count == 1) --count;
        const std::uint32_t no = out.next_page();
        char* p = out.add();
        p[4] = static_cast<char>(kBranchPage);
        put_u16(p + 6, static_cast<std::uint16_t>(count - 1));
        put_u32(p + 8, level[start].page);
        for (std::size_t c = 1; c < count; ++c) {
          char* pair = p + kPageHeaderSize + (c - 1) * (e + 4);
          std::memcpy(pair, seps.data() + level[start + c].first, e);
          put_u32(pair + e, level[start + c].page);
        }
        up.push_back(Child{no, up_seps.size()});
        up_seps.insert(up_seps.end(), seps.begin() + level[start].first,
                       seps.begin() + level[start].first + e);
        if (count < std::min(fan, level.size() - start)) {
          start -= 1;  // the left-over child starts the next branch with its neighbour
        }
      }
      level.swap(up);
      seps.swap(up_seps);
    }
    out.drain();
    const std::uint32_t pages = out.next_page();

    IndexIdentity built = identity;
    built.key_width = static_cast<std::uint32_t>(w);
    std::vector<char> h(kPageSize);
    encode_header(h.data(), built, pages, level.front().page, n, false);
    file->write_at(0, h.data(), kPageSize);
  });
  return replacement;
}

}  // namespace kelv::rt::index
