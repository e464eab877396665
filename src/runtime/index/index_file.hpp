#pragma once
// An index file: a B+tree on disk of fixed-width keys with 1-based record numbers, equal
// keys in record-number order. Built in bulk by sorting; kept current one entry at a
// time; searched by the beginning of a key. The header records what the index was built
// for, so that one that no longer fits its table, or was left half-updated by a crash,
// is found out when opened and rebuilt by the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/index/page_cache.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/record_order.hpp"

namespace kelv::rt::index {

// What an index was built for; compared on open.
struct IndexIdentity {
  std::string key_expression;
  std::uint32_t key_width = 0;
  std::uint32_t record_count = 0;   // records of the table when last in step with it
  std::uint64_t change_stamp = 0;   // the table's change stamp then
  io::FileState table_state;        // the table file's state with that stamp
};

// The table as it stands, for an open to hold against what the index was built for.
struct TableNow {
  std::uint32_t record_count = 0;
  io::FileState state;
  // Asked only when the file's state does not settle it: it may read every record.
  std::function<std::uint64_t()> change_stamp;
};

enum class OpenStatus {
  Ok,
  Missing,     // no such file
  Damaged,     // not an index file of ours, or its header or size is wrong
  Unclean,     // left in the middle of an update (the program ended without closing it)
  DoesNotFit,  // built for another key, width, record count or change stamp, or in an older layout
};

class IndexFile;
class SortedKeys;

struct OpenResult {
  OpenStatus status = OpenStatus::Missing;
  std::string reason;                 // for messages; empty when Ok
  std::unique_ptr<IndexFile> index;   // set only when Ok
};

// Writes the key of record `rec` (1-based) into `out`, exactly key_width bytes.
using KeySource = std::function<void(RecNo rec, char* out)>;

// A place in the index: a leaf page and a slot in it. Valid until the next change of the
// index (see IndexFile::changes()); page 0 is "no entry".
struct Position {
  std::uint32_t page = 0;
  std::uint32_t slot = 0;
  bool valid() const { return page != 0; }
};

class IndexFile {
 public:
  // Pages kept in memory by default: 128 MB, a whole index of a million wide keys.
  static constexpr std::size_t kDefaultCachePages = 32768;

  // Builds the index of `identity.record_count` records into a new file beside `path`
  // and renames it over `path`, so a failure leaves any old file as it was. Keys come
  // from `keys` for records 1 to record_count. Memory: as SortedKeys.
  // Raises rt::Error from the file layer, or Database for a width out of 1..240.
  static void build(io::FileSystem& fs, const std::string& path, const IndexIdentity& identity,
                    const KeySource& keys);
  // The same from keys gathered and sorted already (identity.record_count of them); they
  // are released once the leaves are written. Keys in memory fill the leaves on `parts`
  // threads; the file and its writes are the same for any number.
  static void build(io::FileSystem& fs, const std::string& path, const IndexIdentity& identity,
                    SortedKeys& sorted, std::size_t parts = 1);
  // The same with the new file left for the caller to commit (replacing_write.hpp).
  static std::unique_ptr<io::PendingReplacement> build_pending(io::FileSystem& fs, const std::string& path,
                                                               const IndexIdentity& identity, SortedKeys& sorted,
                                                               std::size_t parts = 1);

  // Opens `path` for reading and updating. Anything but a clean file built for exactly
  // `expected` gives a status other than Ok; file-layer failures other than a missing
  // file raise as usual.
  static OpenResult open(io::FileSystem& fs, const std::string& path, const IndexIdentity& expected,
                         std::size_t cache_pages = kDefaultCachePages);
  // The same for the index of `key_expression` in `key_width` over the table as it stands.
  // The table fits when its file is unchanged since the index noted it, or else when its
  // stamp is the index's; in the second case the index notes the table's state now, so
  // the next open is spared the stamp. The stamp that fits is in the index's identity().
  static OpenResult open(io::FileSystem& fs, const std::string& path, const std::string& key_expression,
                         std::uint32_t key_width, const TableNow& table,
                         std::size_t cache_pages = kDefaultCachePages);

  // Flushes (best effort: a failure leaves the file marked unclean) and closes.
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Adds the entry (key, rec); key must be key_width() bytes. Adding an entry that is
  // already there changes nothing.
  void insert(std::string_view key, RecNo rec);
  // Removes the entry (key, rec); false when it was not there.
  bool erase(std::string_view key, RecNo rec);
  // Moves record rec from old_key to new_key; nothing happens when they are equal.
  void replace(std::string_view old_key, std::string_view new_key, RecNo rec);

  // The first entry whose key begins with `text` (an empty text begins every key), or an
  // invalid position when none does (also when text is longer than the key).
  Position seek(std::string_view text);
  // Calls visit with the record of every entry whose key begins with `text`, in index
  // order.
  void for_each_with_prefix(std::string_view text, const std::function<void(RecNo)>& visit);
  // Calls visit with the record of every entry in index order, leaf by leaf (the cheap
  // way through a whole index); visit must not change the index. Entries found out of
  // order raise a Database error.
  void for_each_record(const std::function<void(RecNo)>& visit);
  // The same with each entry's key (key_width() bytes, valid during the call).
  void for_each_entry(const std::function<void(std::string_view key, RecNo)>& visit);
  // The same from the entry at `from` on (an invalid position: none), until visit
  // returns false for an entry.
  void for_each_entry_from(Position from, const std::function<bool(std::string_view key, RecNo)>& visit);
  // The first entry at or after (key, rec) in index order, or invalid past the end.
  // A key shorter than key_width() is compared as its beginning.
  Position lower_bound(std::string_view key, RecNo rec);
  // The first and the last entry in index order; invalid when the index is empty.
  Position first();
  Position last();
  // The neighbours of a valid position; invalid past either end. Entries found out of
  // order raise a Database error.
  Position next(Position at);
  Position prev(Position at);
  // The nearest entry after a valid position (before it, when !forward) whose record
  // `wanted` accepts, or invalid past that end: a leaf at a time, checked as next() is.
  Position next_where(Position at, bool forward, const std::function<bool(RecNo)>& wanted);
  // The key (key_width() bytes, valid until the next call on the index) and the record
  // number of the entry at a valid, current position.
  std::string_view key_at(Position at);
  RecNo record_at(Position at);

  // Counts every change to the entries; positions taken before a change are stale.
  std::uint64_t changes() const { return changes_; }
  // Entries held, and what the index holds them for (record count and stamp as last set).
  std::uint32_t entry_count() const { return entry_count_; }
  const IndexIdentity& identity() const { return identity_; }
  std::uint32_t key_width() const { return identity_.key_width; }

  // Notes the table's state that flush() will record.
  void set_table_state(std::uint32_t record_count, std::uint64_t change_stamp,
                       const io::FileState& table_state = {});
  // Writes every changed page, then the header marked clean; the file is then whole.
  void flush();
  // Reads the whole index once, in file order, and checks every page, the order of the
  // entries, the bounds the branches set, the leaf links and the entry count; returns what
  // is wrong, or "" when it is sound. Damage raises nothing here. Time: one read of the
  // file; memory: the branch pages and two entries a leaf.
  std::string verify();

 private:
  IndexFile(io::FileSystem& fs, std::string path, std::unique_ptr<io::File> file,
            IndexIdentity identity, std::uint32_t page_count, std::uint32_t root,
            std::uint32_t entry_count, std::size_t cache_pages);

  struct Node;
  static constexpr int kMaxDepth = 32;  // far beyond any real tree; stops a damaged cycle
  // The walk to where an entry is or would go.
  struct Path {
    std::uint32_t pages[kMaxDepth];     // branch pages passed, root first
    std::uint32_t child_at[kMaxDepth];  // the child taken in each
    int depth = 0;
    std::uint32_t leaf = 0;
    std::uint32_t slot = 0;             // first entry not below (key, rec)
    bool exact = false;                 // that entry is (key, rec)
  };
  void locate(std::string_view key, RecNo rec, Path& p);
  template <typename Compare>
  static std::uint32_t first_not_below(const Node& leaf, Compare cmp);
  // Fills one header page.
  static void encode_header(char* page, const IndexIdentity& identity, std::uint32_t pages,
                            std::uint32_t root, std::uint32_t entries, bool dirty);
  // Page `no` as a node, its kind and count checked; raises Database when damaged.
  Node node(std::uint32_t no);
  // Before the first change: the header marked dirty, durably.
  void begin_change();
  // After each change: positions go stale, the cache is trimmed.
  void end_change();
  void write_header(bool dirty);
  template <typename Compare>
  std::uint32_t descend(Compare cmp, bool inclusive, std::uint32_t* path, std::uint32_t* child_at,
                        int& depth);
  std::uint32_t edge_leaf(bool rightmost);
  void check_step(Position from, Position to, int direction);
  // The first entry not below the target of cmp, or invalid.
  template <typename Compare>
  Position first_at_or_after(Compare cmp);
  // The first entry at or after slot of page, passing over emptied leaves (forward), or
  // the last entry of page or a leaf before it (backward).
  Position settle_forward(std::uint32_t page, std::uint32_t slot);
  Position settle_backward(std::uint32_t page);
  // Adds (separator, right) to the branch above the split page of `p`, splitting upwards.
  void insert_into_parent(const Path& p, const char* separator, std::uint32_t right);
  // The entry (key, rec) in probe_; raises Database for a key of the wrong width.
  void make_probe(std::string_view key, RecNo rec);
  // verify() without the catch.
  std::string check_whole();

  io::FileSystem& fs_;
  std::string path_;
  std::unique_ptr<io::File> file_;
  IndexIdentity identity_;
  std::size_t entry_size_;
  std::uint32_t root_;
  std::uint32_t entry_count_;
  PageCache cache_;
  bool marked_dirty_ = false;
  std::uint64_t changes_ = 0;
  std::string probe_;
};

}  // namespace kelv::rt::index
