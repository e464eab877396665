#pragma once
// The indexes open with one table: up to six, opened together in a fixed order, each kept
// current by every change made through the work area. Numbered from 1 in the order given.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/expr/record_key.hpp"
#include "runtime/index/index_order.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/table_file.hpp"
#include "runtime/table/table_records.hpp"

namespace kelv::rt {

// One index as the caller names it: its file and the key expression over the table's fields.
struct IndexSpec {
  std::string path;
  std::string key_expression;
};

// What opening an index found before any rebuild.
struct IndexState {
  index::OpenStatus status = index::OpenStatus::Missing;
  std::string reason;  // empty when Ok
  bool fits() const { return status == index::OpenStatus::Ok; }
};

class AreaIndexes {
 public:
  static constexpr std::size_t kMaxIndexes = 6;

  // What opening each index would find, building and changing nothing (start-up decides
  // on its messages first); with `read_all`, an index that opens is also read whole (all
  // of them at once, each on a thread of its own) and counts as Damaged when its entries
  // are not sound. Raises an Expression or Undefined
  // error for a key that does not parse over the table's fields, a Database error for
  // more than six.
  static std::vector<IndexState> inspect(io::FileSystem& fs, TableFile& table,
                                         const std::vector<IndexSpec>& specs, bool read_all = false);
  // The index of `spec` opened as it is when it fits the table, holding at most about
  // `cache_pages` pages in memory (a walk through all of it stays small); null when it
  // does not fit. Builds nothing.
  static std::unique_ptr<index::IndexFile> open_fitting(io::FileSystem& fs, TableFile& table, const IndexSpec& spec,
                                                        std::size_t cache_pages);
  // Builds every index anew from the table on every core (indexes_at_once.hpp), replacing
  // the files one after the other. `built`, when given, is called here with n after index
  // n is written (a status line shows the disk filling).
  static void rebuild(io::FileSystem& fs, TableFile& table, const std::vector<IndexSpec>& specs,
                      const std::function<void(std::size_t n)>& built = {});

  // Opens every index; one that is missing, damaged, unclean or does not fit the table is
  // built anew first. `found`, when given, gets what each open found. With `read_all`
  // each index is read whole first (as inspect), so damage anywhere in it counts;
  // otherwise damage past the header is found where a movement meets it, as a Database
  // error. Errors as inspect.
  AreaIndexes(io::FileSystem& fs, TableFile& table, const std::vector<IndexSpec>& specs,
              std::vector<IndexState>* found = nullptr, bool read_all = false);
  // Flushes (best effort: an index left unwritten counts as unclean on its next open).
  ~AreaIndexes();
  AreaIndexes(const AreaIndexes&) = delete;
  AreaIndexes& operator=(const AreaIndexes&) = delete;

  std::size_t size() const { return entries_.size(); }
  // Index n, 1 to size(); raises a Database error for another n.
  index::IndexOrder& order(std::size_t n);
  // The key of `record` in index n (1 to size()); valid until the next call.
  std::string_view key(std::size_t n, std::string_view record) { return entries_.at(n - 1).key->key_of(record); }
  // Writes every index whole with the table's current record count and change stamp, so
  // the next open finds them fitting.
  void flush();

 private:
  struct Entry {
    std::unique_ptr<expr::RecordKey> key;
    std::unique_ptr<index::IndexOrder> order;
  };
  static void check_count(const std::vector<IndexSpec>& specs);
  static IndexState inspect_one(io::FileSystem& fs, TableFile& table, const IndexSpec& spec,
                                expr::RecordKey& key, bool read_all);

  TableFile& table_;
  TableRecords records_;
  std::vector<Entry> entries_;
};

}  // namespace kelv::rt
