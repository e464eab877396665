#pragma once
// The keys of every record of a table, gathered in record order and then sorted, for a
// bulk build. Gathering reads the table; sorting touches nothing but this object, so it
// may run on another thread while the caller gathers the next index's keys.
//
// Keys too many for memory are sorted in runs: each run of records is gathered, sorted
// and written to a spill file, and the runs are merged as the keys are taken. The spill
// file loses its name as soon as it is made, so nothing of it outlives the process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/index/unfilled_vector.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/record_order.hpp"

namespace kelv::rt::index {

// Where keys go that take more than `run_bytes`: a file made at `path` (and unnamed at once).
struct KeySpill {
  static constexpr std::size_t kRunBytes = 64 << 20;
  io::FileSystem* fs = nullptr;
  std::string path;
  std::size_t run_bytes = kRunBytes;
};

// The spill of the keys of the index at index_path: beside it, under a temporary name.
KeySpill spill_beside(io::FileSystem& fs, const std::string& index_path);

class SortedKeys {
 public:
  // Calls keys(rec, out) for records 1 to record_count, in order: out takes exactly
  // key_width bytes. Memory: the keys plus 12 bytes a record (8 alone for keys of up to 4
  // bytes, 12 for keys of up to 8), and 14 more a record while sorting; with `spill`,
  // keys of more than 8 bytes take that for one run of about spill->run_bytes of keys,
  // and the run's keys and records once more as it goes to the spill file.
  SortedKeys(std::uint32_t record_count, std::size_t key_width,
             const std::function<void(RecNo rec, char* out)>& keys, const KeySpill* spill = nullptr);
  // For keys gathered on several threads at once, a run at a time: begin_run(first, n)
  // makes room for records first to first + n - 1 (n at most run_records(); the runs
  // follow each other from record 1), put() stores their keys from any thread (each
  // record once), end_run() sorts the run on `parts` threads and, when spilling, writes
  // it to the spill file. Spills under the same rule and memory as the constructor above.
  SortedKeys(std::uint32_t record_count, std::size_t key_width, const KeySpill* spill);
  std::uint32_t run_records() const { return per_run_; }
  void begin_run(RecNo first, std::uint32_t n);
  // `key` holds exactly key_width bytes.
  void put(RecNo rec, const char* key);
  // Sorts the run on `parts` threads, touching nothing but this object: it may run while
  // another SortedKeys writes its own run to its spill file.
  void sort_run(std::size_t parts);
  // Sorts the run unless sort_run() did and, when spilling, writes it to the spill file.
  void end_run(std::size_t parts);
  // The same in two steps, for a writer that gathers the next run while this one goes to
  // the disk: end_run_unwritten() sorts the run and makes it ready for the spill file (the
  // next begin_run() may follow at once), and write_run(), which may run on another
  // thread meanwhile, writes it, before the next run is ended.
  void end_run_unwritten(std::size_t parts);
  void write_run();
  // Whether take() goes in order only (the keys were sorted in runs).
  bool in_order_only() const { return spill_ != nullptr; }

  ~SortedKeys();
  SortedKeys(const SortedKeys&) = delete;
  SortedKeys& operator=(const SortedKeys&) = delete;

  // The bytes the keys of record_count records take here at most, sorting included.
  static std::size_t memory_for(std::uint32_t record_count, std::size_t key_width, const KeySpill* spill = nullptr) {
    std::size_t per = key_width <= 4 ? 8 + 8 : key_width <= 8 ? 12 + 14 : key_width + 12 + 14;
    std::size_t records = record_count;
    if (spill && key_width > 8 && records * key_width > spill->run_bytes) {
      records = std::min<std::size_t>(records, run_records(key_width, *spill));
      per += key_width + sizeof(RecNo);
    }
    return records * per;
  }

  // Into key order, equal keys in record order (a second call changes nothing).
  void sort();

  std::uint32_t size() const { return count_; }
  std::size_t key_width() const { return width_; }
  // After sort(): writes the i-th key in order into out (key_width bytes) and returns its
  // record number. Keys sorted in runs are taken in order only, i from 0 up.
  RecNo take(std::size_t i, char* out);
  // The record of the i-th key in order, its key unread (after sort() or end_run(), keys
  // not sorted in runs).
  RecNo record(std::size_t i) const {
    return (in_word() ? static_cast<std::uint32_t>(words_[i]) : items_[i].rec) + 1;
  }
  // The same for the key `ahead` places on, only asking for it to be in the cache.
  void prefetch(std::size_t ahead) const;

  // The places in the order (ascending, the first 0) from which a Cursor reads at once,
  // with no keys to skip first, for keys sorted in runs.
  const std::vector<std::uint64_t>& cursor_starts() const { return start_places_; }

  // Keys sorted in runs, read in order from any place on: several cursors may read at
  // once, each on a thread of its own, while nothing else is taken.
  class Cursor {
   public:
    Cursor(const SortedKeys& keys, std::size_t from);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    // Writes the next key in order into out (key_width bytes) and returns its record.
    RecNo next(char* out);

   private:
    struct Reader;
    const SortedKeys& keys_;
    std::vector<Reader> readers_;
  };

  // Hands the memory back; nothing can be taken afterwards.
  void release();

  // The first eight key bytes from `from` on as a big-endian number, zeros past the key.
  static std::uint64_t prefix_at(const char* key, std::size_t from, std::size_t width);

#pragma pack(push, 4)
  struct Item {
    std::uint64_t prefix;
    std::uint32_t rec;  // 0-based
  };
#pragma pack(pop)

 private:
  bool in_word() const { return width_ <= 4; }
  bool in_item() const { return width_ <= 8; }
  static std::size_t run_records(std::size_t key_width, const KeySpill& spill) {
    return std::max<std::size_t>(1, spill.run_bytes / key_width);
  }
  // Gathers records first to first + n - 1 into the buffers and sorts them.
  void gather_run(RecNo first, std::uint32_t n, const std::function<void(RecNo rec, char* out)>& keys);
  void sort_gathered(std::size_t parts = 1);
  // The sorted run in the buffers as it goes to the spill file, into formatted_.
  void format_run(std::size_t parts);
  void release_buffers();
  // Where merged reading may begin: the place of a run's key in every run.
  void note_merge_starts(std::size_t parts);

  struct Run;

  std::uint32_t count_;
  std::size_t width_;
  std::uint32_t per_run_ = 0;  // records a run holds (all of them when not spilling)
  RecNo run_first_ = 1;        // the first record of the run being gathered
  bool sorted_ = false;
  bool run_sorted_ = false;  // the run gathered since begin_run() is sorted already
  UnfilledVector<char> key_bytes_;       // every key in record order, for keys over 8 bytes
  UnfilledVector<std::uint64_t> words_;  // keys of up to 4 bytes: prefix and record in one
  UnfilledVector<Item> items_;
  std::unique_ptr<io::File> spill_;
  std::uint64_t spilled_bytes_ = 0;
  UnfilledVector<char> formatted_;  // the last run ended, as it goes to the spill file
  std::uint64_t formatted_bytes_ = 0;
  std::size_t merge_parts_ = 1;  // threads for finding the merge starts
  std::vector<Run> runs_;
  // Places in the merged order (ascending) and, for each, how many keys of every run come
  // before it: a cursor starts at the last one not past its place.
  std::vector<std::uint64_t> start_places_;
  std::vector<std::vector<std::uint32_t>> start_positions_;
  std::unique_ptr<Cursor> in_order_;  // take()'s own, once keys sorted in runs are taken
};

}  // namespace kelv::rt::index
