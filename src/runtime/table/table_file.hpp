#pragma once
// One open .DBF table on disk: its header, its records and its memo file. Knows nothing
// of cursors; a work area (work_area.hpp) moves over it. Reads go through a window of
// consecutive records, so a scan costs one read per window, not per record; a jump to a
// record away from the window (an index order) reads only a small window.
//
// Change stamp: derived from the file's records and fields, never stored in the .DBF
// (content_stamp.hpp), so an index can tell that any program changed the table since.
//
// Safety: an append writes the records, then 1Ah, then the header's count, so a crash
// loses at most the records being appended. A pack writes a new file and renames it
// over the old one. Records beyond the header's count (a writer crashed) are reconciled
// on open and the count written back on the next write; a file shorter than its count
// says was cut, and does not open.
//
// Two programs: a table opened for writing is locked (File::try_lock) for as long as it
// is open, so a second writer, here or in another program, meets an Open error that says
// the table is held elsewhere (io/held_file.hpp). Opened read only, it takes no lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io/file_system.hpp"
#include "runtime/io/writeback_ahead.hpp"
#include "runtime/table/dbt_memo_file.hpp"
#include "runtime/table/field.hpp"
#include "runtime/table/record_order.hpp"

namespace kelv::rt {

// The records of a table file as they stand, for reading on other threads: holds the
// file open whatever the table does meanwhile (a pack opens a new one). Several threads
// may read at once; bytes the table writes meanwhile may be read old or new.
class StoredRecords {
 public:
  StoredRecords(std::shared_ptr<io::File> file, std::string path, std::uint64_t header_length,
                std::size_t record_length, RecNo count, bool in_place = false)
      : file_(std::move(file)), path_(std::move(path)), header_length_(header_length),
        record_length_(record_length), count_(count), in_place_(in_place) {}
  RecNo count() const { return count_; }
  std::size_t record_length() const { return record_length_; }
  // Records first to first + n - 1 into `into`. Raises a Database error when the file is
  // shorter than that.
  void read(RecNo first, RecNo n, std::string& into) const;
  // The same into the n * record_length() bytes at `into`.
  void read(RecNo first, RecNo n, char* into) const;
  // Every record where it stands in the host's cache of the file (io::File::map),
  // deletion flag first, end to end, for a table that reads its passes in place; else
  // null (and read() serves).
  std::shared_ptr<const char> in_place() const;

 private:
  std::shared_ptr<io::File> file_;
  std::string path_;
  std::uint64_t header_length_;
  std::size_t record_length_;
  RecNo count_;
  bool in_place_;
};

class TableFile {
 public:
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;
  ~TableFile();

  // Opens an existing table (and its .DBT when it has memo fields). Raises an Open error
  // when a file cannot be opened or, for writing, another program holds it; a Database
  // error when the header does not parse or the file is shorter than the header says.
  static std::unique_ptr<TableFile> open(io::FileSystem& fs, const std::string& path,
                                         bool writable = true);
  // Creates an empty table with these fields (and an empty .DBT for memo fields),
  // replacing files of those names; a table held elsewhere is refused untouched.
  static std::unique_ptr<TableFile> create(io::FileSystem& fs, const std::string& path,
                                           const std::vector<FieldSpec>& fields);

  const std::string& path() const { return path_; }
  const std::vector<Field>& fields() const { return fields_; }
  // Index of the field named `name` (any case), or -1.
  int field_index(std::string_view name) const;
  std::size_t record_length() const { return record_length_; }
  // Records in the table, those marked deleted included.
  RecNo record_count() const { return count_; }

  // Record rec (1 to record_count) as stored, deletion flag first. The view stays valid
  // until the next call on this table. Raises a Database error when the file is shorter
  // than its header says.
  std::string_view record(RecNo rec) {
    // The scan path: a record inside the window costs no call.
    const RecNo at = rec - window_first_;
    if (rec >= 1 && at < window_count_)
      return {window_.data() + std::size_t(at) * record_length_, record_length_};
    return load_window(rec);
  }
  // Changes whenever the bytes behind views from record() may have moved; a holder of
  // such a view asks again when it differs.
  std::uint64_t window_generation() const { return window_generation_; }
  // The records as they stand now, for passes on other threads.
  StoredRecords stored_records() const {
    return StoredRecords(file_, path_, header_length_, record_length_, count_, passes_in_place_);
  }
  // Whether passes read the records where they stand in the host's cache of the file
  // instead of copying them (off at open): quicker, but the whole table then counts in
  // the process's resident memory for as long as it stays open.
  void read_passes_in_place(bool on) { passes_in_place_ = on; }
  // A record of blanks, not deleted.
  std::string blank_record() const;

  // Overwrites record rec in place.
  void write_record(RecNo rec, std::string_view data);
  // Appends whole records (a multiple of record_length bytes) in one write followed by
  // 1Ah, then writes the new count; returns the number of the first one.
  RecNo append(std::string_view records);

  // Rewrites every record in file order, a window at a time: `change` may alter a
  // record in place and returns whether it did. `written`, when given, is told of each
  // changed record (old and new bytes) once its window reached the file.
  using RecordChange = std::function<bool(RecNo, char* record)>;
  using RecordWritten = std::function<void(RecNo, std::string_view old_record,
                                           std::string_view new_record)>;
  void rewrite_all(const RecordChange& change, const RecordWritten& written = {});

  // Removes the records marked deleted, keeping the others in file order, through a new
  // file renamed over the old one. The memo file is kept as it is.
  void pack();

  // The table's change stamp (content_stamp.hpp): equal stamps mean the same records.
  // The first call reads every record; our writes keep it current from then on, and
  // another program's writes change it on the next open.
  std::uint64_t change_stamp();
  // Takes `stamp` as the table's change stamp without reading the records: for a stamp an
  // index noted together with a file state the table's file still has. Ignored once the
  // stamp is known.
  void adopt_stamp(std::uint64_t stamp);
  // The table file's state (file_state.hpp) as of the open or our last write, read again
  // now when nothing else wrote the file since; an index notes it beside the stamp.
  io::FileState file_state();

  // Memo text behind a memo field's bytes; writes a new memo and returns the field's
  // bytes. Raise a Database error when the table has no memo file.
  std::string read_memo(std::string_view field_bytes);
  std::string write_memo(std::string_view text);

 private:
  TableFile(io::FileSystem& fs, std::string path, bool writable);
  void load(std::unique_ptr<io::File> file);
  std::string_view load_window(RecNo rec);
  void write_counters();
  void require_writable(const char* operation) const;
  // Record rec's bytes in the file into scratch_ (not through the window).
  std::string_view read_direct(RecNo rec);
  // Moves the stamp's sum from old to new bytes of record rec, when it is known.
  void restamp(RecNo rec, std::string_view old_bytes, std::string_view new_bytes);
  // After each of our writes: the state that goes with the stamp our writes kept.
  void note_own_write() { state_ = file_->state(); }

  io::FileSystem& fs_;
  std::string path_;
  bool writable_;
  std::shared_ptr<io::File> file_;  // shared with StoredRecords
  io::WrittenAhead appended_;       // a bulk append's sync at its end is then short
  std::unique_ptr<DbtMemoFile> memo_;
  std::vector<Field> fields_;
  std::uint8_t version_ = 0;
  std::uint64_t header_length_ = 0;
  std::size_t record_length_ = 0;
  RecNo count_ = 0;
  bool counters_stale_ = true;  // the header's date and count are written on the first write
  bool passes_in_place_ = false;
  std::uint64_t layout_hash_ = 0;
  std::uint64_t record_sum_ = 0;
  bool sum_known_ = false;
  io::FileState state_;
  std::string scratch_;

  std::string window_;
  RecNo window_first_ = 0;
  RecNo window_count_ = 0;
  std::uint64_t window_generation_ = 0;
};

}  // namespace kelv::rt
