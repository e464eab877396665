/*
 * Searches, walks and updates a tree of fixed-width entries, each a key followed by a four-byte
 * record number, held in the pages of one file. A lookup descends from the root through branch
 * separators to a leaf; walks then follow the links between leaves. open() checks the header
 * against the table before it builds an object, and node() checks pages as they are reached.
 * Changes are made in cached pages, between begin_change(), which marks the file on disk as
 * unfinished, and end_change(); flush() writes the pages and then a clean header.
 */
#include "runtime/index/index_file.hpp"

#include <cstring>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/index/index_format.hpp"

namespace kelv::rt::index {


// One page seen as a leaf or a branch.
struct IndexFile::Node {
  std::uint32_t no;
  // Start of the page in the cache. The kind is at byte 4, the count at 6, the next leaf or child
  // 0 at 8, and a leaf's previous leaf at 12.
  char* p;
  std::size_t e;  // entry size
  std::uint8_t kind() const { return static_cast<std::uint8_t>(p[4]); }
  bool leaf() const { return kind() == kLeafPage; }
  std::uint32_t count() const { return get_u16(p + 6); }
  void set_count(std::uint32_t n) { put_u16(p + 6, static_cast<std::uint16_t>(n)); }
  char* entry(std::uint32_t i) const { return p + kPageHeaderSize + i * e; }
  std::uint32_t next() const { return get_u32(p + 8); }
  std::uint32_t prev() const { return get_u32(p + 12); }
  char* pair(std::uint32_t i) const { return p + kPageHeaderSize + i * (e + 4); }
  char* separator(std::uint32_t i) const { return pair(i); }
  // A branch with n separators has n + 1 children: child 0 sits in the page header, child i behind
  // separator i - 1.
  std::uint32_t child(std::uint32_t i) const { return i == 0 ? get_u32(p + 8) : get_u32(pair(i - 1) + e); }
};

// The checks keep later arithmetic inside the page: a count within the capacity bounds entry() and
// pair(). Leaf links must name existing pages; a link of 0 passes, since it ends the chain.
IndexFile::Node IndexFile::node(std::uint32_t no) {
  Node n{no, cache_.page(no), entry_size_};
  const std::uint32_t pages = cache_.page_count();
  if (n.leaf()) {
    if (n.count() > leaf_capacity(identity_.key_width) || n.next() >= pages || n.prev() >= pages)
      raise_damaged(path_, "bad leaf page " + std::to_string(no));
  } else if (n.kind() == kBranchPage) {
    if (n.count() > branch_capacity(identity_.key_width))
      raise_damaged(path_, "bad branch page " + std::to_string(no));
  } else {
    raise_damaged(path_, "unknown page kind at page " + std::to_string(no));
  }
  return n;
}

OpenResult IndexFile::open(io::FileSystem& fs, const std::string& path, const IndexIdentity& expected,
                           std::size_t cache_pages) {
  // The stamp is already known here, so the callback just returns it.
  const TableNow table{expected.record_count, expected.table_state, [&] { return expected.change_stamp; }};
  return open(fs, path, expected.key_expression, expected.key_width, table, cache_pages);
}

namespace {

void put_state(char* h, const io::FileState& s) {
  using namespace header_offset;
  put_u64(h + kStateInode, s.inode);
  put_u64(h + kStateSize, s.size);
  // The signed times go through an unsigned cast that get_state() undoes.
  put_u64(h + kStateModified, static_cast<std::uint64_t>(s.modified_ns));
  put_u64(h + kStateChanged, static_cast<std::uint64_t>(s.changed_ns));
  put_u64(h + kStateTaken, static_cast<std::uint64_t>(s.taken_ns));
}

io::FileState get_state(const char* h) {
  using namespace header_offset;
  return {.inode = get_u64(h + kStateInode),
          .size = get_u64(h + kStateSize),
          .modified_ns = static_cast<std::int64_t>(get_u64(h + kStateModified)),
          .changed_ns = static_cast<std::int64_t>(get_u64(h + kStateChanged)),
          .taken_ns = static_cast<std::int64_t>(get_u64(h + kStateTaken))};
}

// Whether the state noted with the stamp should give way to `now`: another version of
// the file, or the same one now old enough to vouch for it.
bool renote(const io::FileState& noted, const io::FileState& now) {
  return io::known(now) && (!io::same_version(noted, now) || (!io::settled(noted) && io::settled(now)));
}

}  // namespace

// The checks run in order: whether the header can be read, whether the last update was finished,
// and whether the index belongs to this key and table. Later checks rely on earlier ones; the
// expression, for one, is copied only after its length was found in range.
OpenResult IndexFile::open(io::FileSystem& fs, const std::string& path, const std::string& key_expression,
                           std::uint32_t key_width, const TableNow& table, std::size_t cache_pages) {
  OpenResult result;
  if (!fs.exists(path)) {
    result.reason = "index file missing";
    return result;
  }
  std::unique_ptr<io::File> file = fs.open(path, io::OpenMode::ReadWrite);
  auto damaged = [&](const std::string& why) {
    result.status = OpenStatus::Damaged;
    result.reason = why;
    return std::move(result);
  };
  auto misfit = [&](const std::string& why) {
    result.status = OpenStatus::DoesNotFit;
    result.reason = why;
    return std::move(result);
  };
  std::vector<char> h(kPageSize);
  if (file->read_at(0, h.data(), kPageSize) != kPageSize) return damaged("index header too short");
  if (std::memcmp(h.data(), kMagic, sizeof kMagic) != 0) return damaged("not an index file");
  if (get_u32(&h[header_offset::kChecksum]) != checksum(h.data(), header_offset::kChecksum))
    return damaged("index header fails its checksum");
  using namespace header_offset;
  const std::uint32_t version = get_u32(&h[kVersion]);
  const std::uint32_t width = get_u32(&h[kKeyWidth]);
  const std::uint32_t pages = get_u32(&h[kPageCount]);
  const std::uint32_t root = get_u32(&h[kRoot]);
  const std::uint32_t expr_len = get_u32(&h[kExpressionLength]);
  if (get_u32(&h[kPageSizeAt]) != kPageSize) return damaged("unknown index format");
  // Ours, but an earlier layout: rebuilt like any index that no longer fits.
  if (version != 0 && version < kFormatVersion) return misfit("index written in an older layout");
  if (version != kFormatVersion) return damaged("unknown index format");
  // Even an empty index has two pages, the header and one leaf, and a root of 0 would point at the
  // header.
  if (width == 0 || width > kMaxKeyWidth || expr_len > kMaxExpressionLength || pages < 2 ||
      root == 0 || root >= pages)
    return damaged("index header out of range");
  if (file->size() < std::uint64_t{pages} * kPageSize) return damaged("index file truncated");
  // Tested before the identity, which may be out of date in a header marked dirty:
  // set_table_state() has that mark written before it takes over the new values.
  if (get_u32(&h[kDirty]) != 0) {
    result.status = OpenStatus::Unclean;
    result.reason = "index was not closed after an update";
    return result;
  }
  IndexIdentity found;
  found.key_expression.assign(&h[kExpression], expr_len);
  found.key_width = width;
  found.record_count = get_u32(&h[kRecordCount]);
  found.change_stamp = get_u64(&h[kStamp]);
  found.table_state = get_state(h.data());
  if (found.key_expression != key_expression) return misfit("index built for another key");
  if (found.key_width != key_width) return misfit("index built for another key width");
  if (found.record_count != table.record_count) return misfit("index built for another record count");
  // change_stamp() can be costly, so it is called only if the file state does not already show the
  // table unchanged. If the stamp matches although the state does not vouch for it, a more useful
  // state may be noted for the next open.
  const bool same_file = io::unchanged_since(found.table_state, table.state);
  if (!same_file && found.change_stamp != table.change_stamp()) return misfit("table changed since the index was written");
  const bool renoted = !same_file && renote(found.table_state, table.state);
  if (renoted) found.table_state = table.state;
  result.status = OpenStatus::Ok;
  result.index.reset(new IndexFile(fs, path, std::move(file), std::move(found), pages, root,
                                   get_u32(&h[kEntryCount]), cache_pages));
  // The header alone, in place: torn, it fails its checksum and the index is rebuilt.
  // Noting the state only spares later opens a hash, so an open does not fail for it
  // (a full disk): the index as found fits either way.
  if (renoted) try {
      result.index->write_header(false);
    } catch (const Error&) {
    }
  return result;
}

// Members are built from other members, as path, file and identity have been moved out of the
// parameters. A key width of 10 gives entries of 14 bytes, and probe_ is a reusable buffer for one
// entry.
IndexFile::IndexFile(io::FileSystem& fs, std::string path, std::unique_ptr<io::File> file,
                     IndexIdentity identity, std::uint32_t page_count, std::uint32_t root,
                     std::uint32_t entry_count, std::size_t cache_pages)
    : fs_(fs),
      path_(std::move(path)),
      file_(std::move(file)),
      identity_(std::move(identity)),
      entry_size_(identity_.key_width + 4),
      root_(root),
      entry_count_(entry_count),
      cache_(*file_, path_, page_count, cache_pages),
      probe_(entry_size_, '\0') {}

// No exception may leave a destructor, so a caller that needs to know whether the changes reached
// the disk has to call flush() itself.
IndexFile::~IndexFile() {
  try {
    flush();
  } catch (...) {
    // The header stays marked unclean, so the next open rebuilds the index.
  }
}

// Shared with the bulk build. The page is zeroed first, so unused bytes have a fixed value, and
// the checksum comes last because it covers what was written before it. The expression must
// already be within kMaxExpressionLength, as it is copied without a check.
void IndexFile::encode_header(char* h, const IndexIdentity& id, std::uint32_t pages,
                              std::uint32_t root, std::uint32_t entries, bool dirty) {
  using namespace header_offset;
  std::memset(h, 0, kPageSize);
  std::memcpy(h + kMagicAt, kMagic, sizeof kMagic);
  put_u32(h + kVersion, kFormatVersion);
  put_u32(h + kPageSizeAt, kPageSize);
  put_u32(h + kKeyWidth, id.key_width);
  put_u32(h + kPageCount, pages);
  put_u32(h + kRoot, root);
  put_u32(h + kEntryCount, entries);
  put_u32(h + kRecordCount, id.record_count);
  put_u32(h + kDirty, dirty ? 1 : 0);
  put_u64(h + kStamp, id.change_stamp);
  put_state(h, id.table_state);
  put_u32(h + kExpressionLength, static_cast<std::uint32_t>(id.key_expression.size()));
  std::memcpy(h + kExpression, id.key_expression.data(), id.key_expression.size());
  put_u32(h + kChecksum, checksum(h, kChecksum));
}

void IndexFile::write_header(bool dirty) {
  std::vector<char> h(kPageSize);
  encode_header(h.data(), identity_, cache_.page_count(), root_, entry_count_, dirty);
  file_->write_at(0, h.data(), kPageSize);
}

// Must run before a page is altered; it costs a sync only once until the next flush. The flag is
// set after the sync, so if the write fails, the next change tries again.
void IndexFile::begin_change() {
  if (!marked_dirty_) {
    // Durable before any page changes, so a crash from here on leaves a file that
    // announces itself as unfinished.
    write_header(true);
    file_->sync();
    marked_dirty_ = true;
  }
}

void IndexFile::end_change() {
  ++changes_;
  cache_.trim();
}

void IndexFile::set_table_state(std::uint32_t record_count, std::uint64_t change_stamp,
                                const io::FileState& table_state) {
  // Returning early keeps an index that is up to date from being marked dirty and written again.
  if (record_count == identity_.record_count && change_stamp == identity_.change_stamp &&
      !renote(identity_.table_state, table_state))
    return;
  begin_change();
  identity_.record_count = record_count;
  identity_.change_stamp = change_stamp;
  identity_.table_state = table_state;
}

// The pages must be on disk before the header says clean, or a crash in between could leave a
// clean header over old pages. If a step throws, marked_dirty_ stays set and a later flush starts
// again from the top.
void IndexFile::flush() {
  if (!marked_dirty_) return;
  cache_.write_changed();
  file_->sync();
  write_header(false);
  file_->sync();
  marked_dirty_ = false;
}

// The width must match exactly, because the key is copied into a buffer of key width plus four
// bytes. That buffer is shared: the next make_probe() or lower_bound() overwrites it.
void IndexFile::make_probe(std::string_view key, RecNo rec) {
  if (key.size() != identity_.key_width) {
    ErrorInfo info;
    info.kind = ErrorKind::Database;
    info.description = "key of width " + std::to_string(key.size()) + " for an index of width " +
                       std::to_string(identity_.key_width);
    info.values = {path_};
    raise(std::move(info));
  }
  std::memcpy(probe_.data(), key.data(), key.size());
  put_recno(probe_.data() + key.size(), rec);
}

// Walks from the root to a leaf. cmp(entry) orders an entry against the target; with
// `inclusive` the walk takes the last child whose separator is at or below the target,
// else the last one strictly below. Records the branch pages and child slots passed.
template <typename Compare>
std::uint32_t IndexFile::descend(Compare cmp, bool inclusive, std::uint32_t* path,
                                 std::uint32_t* child_at, int& depth) {
  std::uint32_t no = root_;
  depth = 0;
  for (;;) {
    Node n = node(no);
    if (n.leaf()) return no;
    // The limit keeps the caller's arrays from overflowing and ends the walk if damaged branches
    // point at each other in a circle.
    if (depth >= kMaxDepth) raise_damaged(path_, "tree too deep");
    // The number of separators taken is the child to enter. With separators 10, 20, 30 and target
    // 20, the inclusive walk takes two and enters child 2; the strict one takes one and enters
    // child 1.
    std::uint32_t lo = 0, hi = n.count();  // children 0..count; find #separators taken
    while (lo < hi) {
      const std::uint32_t mid = (lo + hi) / 2;
      const int c = cmp(n.separator(mid));
      if (c < 0 || (inclusive && c == 0)) lo = mid + 1;
      else hi = mid;
    }
    path[depth] = no;
    child_at[depth] = lo;
    ++depth;
    no = n.child(lo);
  }
}

// The first slot of a leaf whose entry is not below the target of cmp.
template <typename Compare>
std::uint32_t IndexFile::first_not_below(const Node& leaf, Compare cmp) {
  // The result is count() when all entries are below the target: insert() then appends, and
  // settle_forward() moves on to the next leaf.
  std::uint32_t lo = 0, hi = leaf.count();
  while (lo < hi) {
    const std::uint32_t mid = (lo + hi) / 2;
    if (cmp(leaf.entry(mid)) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Finds the leaf and slot where this exact pair is or belongs. The walk is inclusive because a
// leaf split makes the right page's first entry the separator, so an equal entry lies to the
// right. The path is kept for insert(), which climbs it after a split.
void IndexFile::locate(std::string_view key, RecNo rec, Path& p) {
  make_probe(key, rec);
  const char* probe = probe_.data();
  const std::size_t e = entry_size_;
  auto cmp = [probe, e](const char* entry) { return std::memcmp(entry, probe, e); };
  p.leaf = descend(cmp, true, p.pages, p.child_at, p.depth);
  Node leaf = node(p.leaf);
  p.slot = first_not_below(leaf, cmp);
  p.exact = p.slot < leaf.count() && cmp(leaf.entry(p.slot)) == 0;
}

// The slot applies to the first page only: slot 14 in a leaf of 14 entries becomes slot 0 of the
// next leaf that has any. Reaching page 0 gives an invalid position, and the guard stops links
// that form a ring.
Position IndexFile::settle_forward(std::uint32_t page, std::uint32_t slot) {
  for (int guard = 0; page != 0; ++guard) {
    Node n = node(page);
    if (!n.leaf()) raise_damaged(path_, "leaf chain reaches a branch");
    if (slot < n.count()) return Position{page, slot};
    page = n.next();
    slot = 0;
    if (guard > static_cast<int>(cache_.page_count())) raise_damaged(path_, "leaf chain loops");
  }
  return {};
}

// Needed because erase() can empty a leaf, so the rightmost leaf need not hold the last entry.
Position IndexFile::settle_backward(std::uint32_t page) {
  for (int guard = 0; page != 0; ++guard) {
    Node n = node(page);
    if (!n.leaf()) raise_damaged(path_, "leaf chain reaches a branch");
    if (n.count() > 0) return Position{page, n.count() - 1};
    page = n.prev();
    if (guard > static_cast<int>(cache_.page_count())) raise_damaged(path_, "leaf chain loops");
  }
  return {};
}

// The strict descent may end in a leaf whose entries are all below the target; settle_forward()
// then moves on. An inclusive one could overshoot, since a prefix can equal several separators:
// for B and separators B1 and B2 it would enter child 2 and miss B1.
template <typename Compare>
Position IndexFile::first_at_or_after(Compare cmp) {
  std::uint32_t path[kMaxDepth], child_at[kMaxDepth];
  int depth;
  const std::uint32_t leaf = descend(cmp, false, path, child_at, depth);
  return settle_forward(leaf, first_not_below(node(leaf), cmp));
}

// For width 4 the key AB becomes the bytes A, B, 0, 0 with record number 0, and `rec` has no
// effect. A key that is too long is cut to the width and does use `rec`.
Position IndexFile::lower_bound(std::string_view key, RecNo rec) {
  const std::size_t w = identity_.key_width;
  if (key.size() > w) key = key.substr(0, w);
  // A shorter key stands for its smallest completion.
  std::memset(probe_.data(), 0, probe_.size());
  std::memcpy(probe_.data(), key.data(), key.size());
  put_recno(probe_.data() + w, key.size() < w ? 0 : rec);
  const char* probe = probe_.data();
  const std::size_t e = entry_size_;
  Position at = first_at_or_after([probe, e](const char* entry) { return std::memcmp(entry, probe, e); });
  cache_.trim();
  return at;
}

// An empty text matches the first entry; one wider than the key matches none. The search yields
// the first entry not below the text, which may lie past the prefix, hence the second comparison.
Position IndexFile::seek(std::string_view text) {
  if (text.size() > identity_.key_width) return {};
  const std::size_t len = text.size();
  auto cmp = [&](const char* entry) { return len == 0 ? 0 : std::memcmp(entry, text.data(), len); };
  Position at = first_at_or_after(cmp);
  if (at.valid() && cmp(node(at.page).entry(at.slot)) != 0) at = {};
  cache_.trim();
  return at;
}

void IndexFile::for_each_with_prefix(std::string_view text, const std::function<void(RecNo)>& visit) {
  // Keys with the same prefix are neighbours, so the first that differs ends the walk.
  for (Position at = seek(text); at.valid(); at = next(at)) {
    if (key_at(at).substr(0, text.size()) != text) break;
    visit(record_at(at));
  }
}

void IndexFile::for_each_record(const std::function<void(RecNo)>& visit) {
  for_each_entry([&](std::string_view, RecNo rec) { visit(rec); });
}

void IndexFile::for_each_entry(const std::function<void(std::string_view key, RecNo)>& visit) {
  for_each_entry_from(first(), [&](std::string_view key, RecNo rec) {
    visit(key, rec);
    return true;
  });
}

// A visit that returns false stops the walk. An invalid start has page 0 and visits nothing; a
// slot equal to the leaf's count passes on to the next leaf. The key handed to visit points into
// the page, so a visitor must copy it to keep it.
void IndexFile::for_each_entry_from(Position from, const std::function<bool(std::string_view key, RecNo)>& visit) {
  const std::size_t e = entry_size_;
  std::string previous;  // the last entry of the leaf before
  std::uint32_t page = from.page;
  std::uint32_t slot = from.slot;
  for (std::uint32_t guard = 0; page != 0; ++guard) {
    if (guard > cache_.page_count()) raise_damaged(path_, "leaf chain loops");
    const Node n = node(page);
    if (!n.leaf()) raise_damaged(path_, "leaf chain reaches a branch");
    if (slot > n.count()) raise_damaged(path_, "position past its leaf");
    for (std::uint32_t i = slot; i < n.count(); ++i) {
      const char* entry = n.entry(i);
      // The first entry of a leaf is compared with the copy taken from an earlier leaf; the very
      // first entry of the walk has nothing to compare with.
      const char* before = i > slot ? n.entry(i - 1) : previous.empty() ? nullptr : previous.data();
      if (before && !entry_before(before, entry, e)) raise_damaged(path_, "entries out of order");
      if (!visit(std::string_view(entry, identity_.key_width), get_recno(entry + identity_.key_width))) {
        cache_.trim();
        return;
      }
    }
    // Copied because trim() runs before the next leaf is read. An empty leaf keeps the older copy,
    // so the order is still checked across it.
    if (n.count() > slot) previous.assign(n.entry(n.count() - 1), e);
    page = n.next();
    slot = 0;
    cache_.trim();
  }
}

// The leftmost or rightmost leaf under the root.
std::uint32_t IndexFile::edge_leaf(bool rightmost) {
  std::uint32_t no = root_;
  for (int depth = 0;; ++depth) {
    Node n = node(no);
    if (n.leaf()) return no;
    if (depth >= kMaxDepth) raise_damaged(path_, "tree too deep");
    // count() is also the number of the last child, as a branch has one child more than
    // separators.
    no = n.child(rightmost ? n.count() : 0);
  }
}

Position IndexFile::first() {
  Position at = settle_forward(edge_leaf(false), 0);
  cache_.trim();
  return at;
}

Position IndexFile::last() {
  Position at = settle_backward(edge_leaf(true));
  cache_.trim();
  return at;
}

// `at` must be a valid position. After the last entry an invalid position comes back, which
// check_step() lets through.
Position IndexFile::next(Position at) {
  Node n = node(at.page);
  Position to = at.slot + 1 < n.count() ? Position{at.page, at.slot + 1} : settle_forward(n.next(), 0);
  check_step(at, to, 1);
  cache_.trim();
  return to;
}

Position IndexFile::prev(Position at) {
  Position to;
  if (at.slot > 0) to = Position{at.page, at.slot - 1};
  else to = settle_backward(node(at.page).prev());
  check_step(at, to, -1);
  cache_.trim();
  return to;
}

// The entry at `at` itself is not offered to `wanted`. Each leaf is fetched once, where next()
// would fetch nodes several times for each step, which counts when many entries are turned down.
Position IndexFile::next_where(Position at, bool forward, const std::function<bool(RecNo)>& wanted) {
  const std::size_t e = entry_size_;
  const int step = forward ? 1 : -1;
  Node n = node(at.page);
  if (at.slot >= n.count()) raise_damaged(path_, "position past its leaf");
  std::string previous(n.entry(at.slot), e);  // the entry before, for the order check
  std::uint32_t page = at.page;
  // Signed, because a leaf is entered from one step outside, -1 going forward and count() going
  // back, and a backward walk runs down to -1.
  long slot = at.slot;
  for (std::uint32_t guard = 0;; ++guard) {
    const char* before = previous.data();
    const long count = n.count();
    for (slot += step; slot >= 0 && slot < count; slot += step) {
      const char* entry = n.entry(static_cast<std::uint32_t>(slot));
      const int c = std::memcmp(entry, before, e);
      if (forward ? c <= 0 : c >= 0) raise_damaged(path_, "entries out of order");
      before = entry;
      if (wanted(get_recno(entry + identity_.key_width))) {
        cache_.trim();
        return Position{page, static_cast<std::uint32_t>(slot)};
      }
    }
    // If the leaf gave no entries, `before` still points at `previous` and nothing needs copying;
    // otherwise the last entry is saved before `n` moves to another page.
    if (before != previous.data()) previous.assign(before, e);
    page = forward ? n.next() : n.prev();
    if (page == 0) break;
    if (guard > cache_.page_count()) raise_damaged(path_, "leaf chain loops");
    n = node(page);
    if (!n.leaf()) raise_damaged(path_, "leaf chain reaches a branch");
    slot = forward ? -1L : static_cast<long>(n.count());
  }
  cache_.trim();
  return {};
}

// Every step must go strictly forward (or back) in entry order: a damaged page can then
// neither show a wrong order nor send a walk round in circles.
void IndexFile::check_step(Position from, Position to, int direction) {
  if (!to.valid()) return;
  const Node a = node(from.page);
  const Node b = node(to.page);
  if (from.slot >= a.count() || to.slot >= b.count()) raise_damaged(path_, "position past its leaf");
  // Equality is an error too: insert() ignores a pair that is already there, so neighbours differ
  // at least in the record number.
  const int c = std::memcmp(b.entry(to.slot), a.entry(from.slot), entry_size_);
  if (direction > 0 ? c <= 0 : c >= 0) raise_damaged(path_, "entries out of order");
}

// The view points into the cached page; use or copy it before calling a method that trims the
// cache or changes the index.
std::string_view IndexFile::key_at(Position at) {
  Node n = node(at.page);
  if (at.slot >= n.count()) raise_damaged(path_, "position past its leaf");
  return {n.entry(at.slot), identity_.key_width};
}

RecNo IndexFile::record_at(Position at) {
  Node n = node(at.page);
  if (at.slot >= n.count()) raise_damaged(path_, "position past its leaf");
  return get_recno(n.entry(at.slot) + identity_.key_width);
}

void IndexFile::insert(std::string_view key, RecNo rec) {
  Path p;
  locate(key, rec, p);
  // A pair already present returns before begin_change(), so it does not mark the file dirty.
  if (p.exact) return;
  const std::size_t e = entry_size_;
  const char* probe = probe_.data();
  const std::uint32_t leaf_no = p.leaf, lo = p.slot;
  Node leaf = node(leaf_no);
  begin_change();
  const std::uint32_t cap = static_cast<std::uint32_t>(leaf_capacity(identity_.key_width));
  if (leaf.count() < cap) {
    std::memmove(leaf.entry(lo + 1), leaf.entry(lo), (leaf.count() - lo) * e);
    std::memcpy(leaf.entry(lo), probe, e);
    leaf.set_count(leaf.count() + 1);
    cache_.mark_changed(leaf_no);
  } else {
    const std::uint32_t right_no = cache_.allocate();
    leaf = node(leaf_no);  // allocation does not move cached pages, but stay explicit
    Node right{right_no, cache_.page(right_no), e};
    right.p[4] = static_cast<char>(kLeafPage);
    // With room for 10 entries, the 11 are split into 5 on the left and 6 on the right.
    const std::uint32_t keep = (cap + 1) / 2;
    // All cap+1 entries in order, then split: the left keeps `keep`.
    std::string all(static_cast<std::size_t>(cap + 1) * e, '\0');
    std::memcpy(all.data(), leaf.entry(0), lo * e);
    std::memcpy(all.data() + lo * e, probe, e);
    std::memcpy(all.data() + (lo + 1) * e, leaf.entry(lo), (cap - lo) * e);
    std::memcpy(leaf.entry(0), all.data(), keep * e);
    std::memcpy(right.entry(0), all.data() + keep * e, (cap + 1 - keep) * e);
    leaf.set_count(keep);
    right.set_count(cap + 1 - keep);
    // Read before the left page's link is overwritten. The chain becomes left, right, after;
    // without the new back link in `after`, a backward walk would skip the right page.
    const std::uint32_t after = leaf.next();
    put_u32(right.p + 8, after);
    put_u32(right.p + 12, leaf_no);
    put_u32(leaf.p + 8, right_no);
    if (after != 0) {
      Node a = node(after);
      put_u32(a.p + 12, right_no);
      cache_.mark_changed(after);
    }
    cache_.mark_changed(leaf_no);
    insert_into_parent(p, right.entry(0), right_no);
  }
  ++entry_count_;
  end_change();
}

// Climbs the path noted by descend() and splits parents as long as they are full. The separator is
// copied because it points into a page. If the root was a leaf, the depth is 0, so the loop is
// skipped and a new root is made at once.
void IndexFile::insert_into_parent(const Path& p, const char* separator, std::uint32_t right) {
  const std::size_t e = entry_size_;
  const std::size_t pe = e + 4;
  std::string sep(separator, e);
  const std::uint32_t cap = static_cast<std::uint32_t>(branch_capacity(identity_.key_width));
  for (int level = p.depth - 1; level >= 0; --level) {
    Node b = node(p.pages[level]);
    const std::uint32_t at = p.child_at[level];  // the new pair goes after child `at`
    if (b.count() < cap) {
      // Pair `at` separates children `at` and `at` + 1, so moving it right puts the new page
      // directly behind the one that was split.
      std::memmove(b.pair(at + 1), b.pair(at), (b.count() - at) * pe);
      std::memcpy(b.pair(at), sep.data(), e);
      put_u32(b.pair(at) + e, right);
      b.set_count(b.count() + 1);
      cache_.mark_changed(b.no);
      return;
    }
    // Split the branch: cap+1 pairs; the middle separator moves up.
    std::string all(static_cast<std::size_t>(cap + 1) * pe, '\0');
    std::memcpy(all.data(), b.pair(0), at * pe);
    std::memcpy(all.data() + at * pe, sep.data(), e);
    put_u32(all.data() + at * pe + e, right);
    std::memcpy(all.data() + (at + 1) * pe, b.pair(at), (cap - at) * pe);
    // With room for 4 pairs there are 5 and mid is 2: pairs 0 and 1 stay, pair 2 gives its
    // separator to the parent and its child to the new branch as child 0, and pairs 3 and 4 go
    // right.
    const std::uint32_t mid = (cap + 1) / 2;
    const std::uint32_t new_no = cache_.allocate();
    b = node(p.pages[level]);
    Node nb{new_no, cache_.page(new_no), e};
    nb.p[4] = static_cast<char>(kBranchPage);
    std::memcpy(b.pair(0), all.data(), mid * pe);
    b.set_count(mid);
    put_u32(nb.p + 8, get_u32(all.data() + mid * pe + e));
    std::memcpy(nb.pair(0), all.data() + (mid + 1) * pe, (cap - mid) * pe);
    nb.set_count(cap - mid);
    sep.assign(all.data() + mid * pe, e);
    right = new_no;
    cache_.mark_changed(b.no);
  }
  // The root split: a new root above the old one.
  const std::uint32_t root_no = cache_.allocate();
  Node r{root_no, cache_.page(root_no), e};
  r.p[4] = static_cast<char>(kBranchPage);
  put_u32(r.p + 8, root_);
  std::memcpy(r.pair(0), sep.data(), e);
  put_u32(r.pair(0) + e, right);
  r.set_count(1);
  root_ = root_no;
}

// Key and record number must both match. If the pair is absent, the file is not marked dirty.
bool IndexFile::erase(std::string_view key, RecNo rec) {
  Path p;
  locate(key, rec, p);
  if (!p.exact) {
    cache_.trim();
    return false;
  }
  const std::size_t e = entry_size_;
  const std::uint32_t leaf_no = p.leaf, lo = p.slot;
  Node leaf = node(leaf_no);
  begin_change();
  // Leaves are never merged: separators stay valid bounds, and an emptied leaf is passed
  // over by every walk.
  std::memmove(leaf.entry(lo), leaf.entry(lo + 1), (leaf.count() - lo - 1) * e);
  leaf.set_count(leaf.count() - 1);
  cache_.mark_changed(leaf_no);
  --entry_count_;
  end_change();
  return true;
}

// The result of erase() is not looked at, so the new entry is added even if the old one was not
// there. The two calls are separate changes, and the entry is missing between them.
void IndexFile::replace(std::string_view old_key, std::string_view new_key, RecNo rec) {
  if (old_key == new_key) return;
  erase(old_key, rec);
  insert(new_key, rec);
}

}  // namespace kelv::rt::index
