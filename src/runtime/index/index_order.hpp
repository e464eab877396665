#pragma once
// One open index as a work area sees it: the order its cursor moves in, and an observer
// that keeps the index current as records are appended and replaced.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/index/index_file.hpp"
#include "runtime/index/record_source.hpp"
#include "runtime/index/sorted_keys.hpp"
#include "runtime/table/record_order.hpp"

namespace kelv::rt::index {

// The key of a record (deletion flag first) in key_width bytes; valid until the next call.
using RecordKeyFunction = std::function<std::string_view(std::string_view record)>;

class IndexOrder final : public RecordOrder, public RecordObserver {
 public:
  // Opens the index at `path` for `key_expression` over `source`; when it is missing or
  // does not fit (`change_stamp` is the table's), builds it first. `found`, when given,
  // tells what the open found before any rebuild.
  static std::unique_ptr<IndexOrder> open_or_build(io::FileSystem& fs, const std::string& path,
                                                   const std::string& key_expression,
                                                   std::uint32_t key_width, RecordKeyFunction key_of,
                                                   RecordSource& source, std::uint64_t change_stamp,
                                                   OpenStatus* found = nullptr);
  // The same against the table as it stands (IndexFile::open).
  static std::unique_ptr<IndexOrder> open_or_build(io::FileSystem& fs, const std::string& path,
                                                   const std::string& key_expression,
                                                   std::uint32_t key_width, RecordKeyFunction key_of,
                                                   RecordSource& source, const TableNow& table,
                                                   OpenStatus* found = nullptr);
  // Builds the index at `path` anew from every record of `source`, noting the table's
  // stamp and file state.
  static void build(io::FileSystem& fs, const std::string& path, const std::string& key_expression,
                    std::uint32_t key_width, const RecordKeyFunction& key_of, RecordSource& source,
                    std::uint64_t change_stamp, const io::FileState& table_state = {});
  // The same in two steps, so that the sort between them can run on another thread:
  // the keys of every record of `source`, then the index written from them once sorted.
  // Keys beyond what one run holds spill to a file beside `path` (see SortedKeys).
  static std::unique_ptr<SortedKeys> gather(io::FileSystem& fs, const std::string& path, std::uint32_t key_width,
                                            const RecordKeyFunction& key_of, RecordSource& source);
  static void build(io::FileSystem& fs, const std::string& path, const std::string& key_expression,
                    SortedKeys& sorted, std::uint64_t change_stamp, const io::FileState& table_state = {},
                    std::size_t parts = 1);
  // The same with the new file left for the caller to commit (replacing_write.hpp).
  static std::unique_ptr<io::PendingReplacement> build_pending(io::FileSystem& fs, const std::string& path,
                                                               const std::string& key_expression, SortedKeys& sorted,
                                                               std::uint64_t change_stamp,
                                                               const io::FileState& table_state, std::size_t parts);

  // Over an open index; `source` and the file system must outlive the order.
  IndexOrder(io::FileSystem& fs, std::string path, std::unique_ptr<IndexFile> index,
             RecordKeyFunction key_of, RecordSource& source);
  IndexOrder(const IndexOrder&) = delete;
  IndexOrder& operator=(const IndexOrder&) = delete;

  // RecordOrder. Past the end, prev() gives the last record; before the start, next()
  // gives the first.
  RecNo first() override;
  RecNo last() override;
  RecNo next() override;
  RecNo prev() override;
  void position_at(RecNo rec) override;
  RecNo next_where(bool forward, const std::function<bool(RecNo)>& wanted) override;

  // The first record in index order whose key begins with `text`, held as the position;
  // 0 when none does (the position is then past the end).
  RecNo seek(std::string_view text);

  // RecordObserver: keeps the entries current; reset() rebuilds from the source.
  void appended(RecNo rec, std::string_view record) override;
  void replaced(RecNo rec, std::string_view old_record, std::string_view new_record) override;
  void deletion_changed(RecNo rec, bool deleted) override {}
  void reset() override;

  // Records the table's change stamp and writes the index whole (see IndexFile::flush).
  void flush(std::uint64_t change_stamp, const io::FileState& table_state = {});
  // The index itself (for checks and tests).
  IndexFile& file() { return *index_; }

 private:
  enum class Place { Before, At, After };
  // Holds `at` (or, when invalid, the place if_none) and returns its record, 0 for none.
  RecNo land(Position at, Place if_none);
  // The held position, found again when the index changed since it was taken.
  Position current();

  io::FileSystem& fs_;
  std::string path_;
  std::unique_ptr<IndexFile> index_;
  RecordKeyFunction key_of_;
  RecordSource& source_;
  Place place_ = Place::Before;
  Position pos_;
  std::uint64_t seen_changes_ = 0;
  std::string held_key_;
  RecNo held_rec_ = 0;
  std::string old_key_;
};

}  // namespace kelv::rt::index
