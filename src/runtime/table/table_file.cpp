/*
 * Opens, creates, reads, changes and packs a table file and keeps what is known in memory in step
 * with the bytes on disk. Opening, creating and packing all end in load, which parses the header,
 * settles the record count and forgets the window and the stamp's sum. Single-record reads are
 * served from the window and refill it on a miss, while passes on other threads go through
 * StoredRecords, which shares the file handle. Writers check writability first, move the stamp's
 * sum when it is known, and finish by noting the file's state.
 */
#include "runtime/table/table_file.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/error/error.hpp"
#include "runtime/io/held_file.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/content_stamp.hpp"
#include "runtime/table/dbf_header.hpp"
#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {
namespace {

// Both sizes are divided by the record length and raised to at least one record. With 100-byte
// records a scan window holds 2621 records and a jump window 10.
constexpr std::size_t kWindowBytes = 256 * 1024;
constexpr std::size_t kJumpWindowBytes = 1024;

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // toupper is undefined for negative values, so bytes above 7Fh go through unsigned char first.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

[[noreturn]] void table_error(const std::string& path, const char* operation, std::string what) {
  raise({.kind = ErrorKind::Database, .description = std::move(what), .operation = operation,
         .values = {path}});
}

bool has_memo_field(const std::vector<Field>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const Field& f) { return f.type == FieldType::Memo; });
}

// The file at path opened for writing and locked. A writer that replaced the file between
// the open and the lock (a pack renaming its new file into place) leaves the lock on a
// file that no longer has the name: then the name's file is taken again.
std::unique_ptr<io::File> open_held(io::FileSystem& fs, const std::string& path, io::OpenMode mode) {
  // At most four files are opened for locking: the fourth is returned without comparing it with
  // the name. A file whose state is unknown is returned at once, since there is no inode to
  // compare.
  for (int tries = 0;; ++tries) {
    auto file = fs.open(path, mode);
    if (!file->try_lock()) io::raise_held_elsewhere(path);
    const io::FileState held = file->state();
    if (!io::known(held) || tries == 3) return file;
    if (fs.open(path, io::OpenMode::Read)->state().inode == held.inode) return file;
    // After a mismatch the name belongs to a file another writer put there, so the next round
    // opens that one as existing even when the first asked for Create.
    mode = io::OpenMode::ReadWrite;
  }
}

}  // namespace

TableFile::TableFile(io::FileSystem& fs, std::string path, bool writable)
    : fs_(fs), path_(std::move(path)), writable_(writable) {}

TableFile::~TableFile() = default;

std::unique_ptr<TableFile> TableFile::open(io::FileSystem& fs, const std::string& path, bool writable) {
  std::unique_ptr<TableFile> t(new TableFile(fs, path, writable));
  // The fields are known only after load, and they decide whether a memo file is opened at all.
  t->load(writable ? open_held(fs, path, io::OpenMode::ReadWrite) : fs.open(path, io::OpenMode::Read));
  if (has_memo_field(t->fields_))
    t->memo_ = DbtMemoFile::open(fs, DbtMemoFile::path_for_table(fs, path), writable);
  return t;
}

std::unique_ptr<TableFile> TableFile::create(io::FileSystem& fs, const std::string& path,
                                             const std::vector<FieldSpec>& specs) {
  // Layout and header are built before the disk is touched, so an error raised here leaves an
  // existing table as it was.
  const std::vector<Field> fields = layout_fields(specs);
  std::string bytes = encode_dbf_header(fields, 0);
  bytes.push_back(kDbfFileEnd);
  // Held before it is emptied: a table another program has open is refused whole.
  const bool exists = fs.kind(path) == io::FileKind::Regular;
  auto file = open_held(fs, path, exists ? io::OpenMode::ReadWrite : io::OpenMode::Create);
  // ReadWrite keeps the old contents; without the cut, a longer old file would leave its records
  // behind the new header.
  file->truncate(0);
  file->write_at(0, bytes.data(), bytes.size());
  // The memo file is replaced only once the table's lock is held, so a refused table keeps its
  // memos too.
  if (has_memo_field(fields)) DbtMemoFile::create(fs, DbtMemoFile::path_for_table(fs, path));
  std::unique_ptr<TableFile> t(new TableFile(fs, path, true));
  t->load(std::move(file));
  if (has_memo_field(t->fields_))
    t->memo_ = DbtMemoFile::open(fs, DbtMemoFile::path_for_table(fs, path), true);
  return t;
}

// Takes over an open file and rebuilds everything derived from it. Also runs after a pack, so
// state that depends on the old records must be reset here. The memo file is left to the callers.
void TableFile::load(std::unique_ptr<io::File> file) {
  file_ = std::move(file);
  char prefix[kDbfPrefixSize];
  const std::size_t got = file_->read_at(0, prefix, sizeof prefix);
  const std::uint16_t header_length = dbf_header_length({prefix, got}, path_);
  // The buffer has room for at least the prefix, then shrinks to the bytes really read, so the
  // parser sees a short file as short rather than padded with zeros.
  std::string header(std::max<std::size_t>(header_length, kDbfPrefixSize), '\0');
  header.resize(file_->read_at(0, header.data(), header.size()));
  DbfHeader h = parse_dbf_header(header, path_);

  fields_ = std::move(h.fields);
  version_ = h.version;
  header_length_ = h.header_length;
  record_length_ = h.record_length;
  // The hash leaves the prefix out, so rewriting the date and count there does not look like a
  // change of layout. The min keeps substr within a header shorter than the prefix.
  layout_hash_ = bytes_hash(std::string_view(header).substr(std::min<std::size_t>(kDbfPrefixSize, header.size())));
  sum_known_ = false;
  window_.clear();
  window_count_ = 0;
  ++window_generation_;

  // Reconcile the count with the size: records beyond the count (a writer died before
  // updating the header) are kept unless the writer ended its data with 1Ah where the
  // count says. Our writers never leave fewer records than the count, so a shorter file
  // was cut: read as it stands, its loss would be made permanent by the next write.
  const std::uint64_t size = file_->size();
  // Only whole records count. With a 97-byte header, 50-byte records and a size of 267, 170 / 50
  // gives 3 and the last 20 bytes are ignored. If the header says 2, the byte at 197 decides: 1Ah
  // keeps 2, anything else gives 3.
  const std::uint64_t by_size = size > header_length_ ? (size - header_length_) / record_length_ : 0;
  std::uint64_t count = h.record_count;
  if (count > by_size) {
    // Gives up this table's hold on the file before the error leaves.
    file_.reset();
    table_error(path_, "USE",
                "cut short: the header says " + std::to_string(count) + " records, the file holds " +
                    std::to_string(by_size));
  } else if (count < by_size) {
    char flag = 0;
    file_->read_at(header_length_ + count * record_length_, &flag, 1);
    if (flag != kDbfFileEnd) count = by_size;
  }
  count_ = static_cast<RecNo>(std::min<std::uint64_t>(count, UINT32_MAX));
  counters_stale_ = true;
  state_ = file_->state();
}

// Returns the first match in field order.
int TableFile::field_index(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (same_name(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Reached from record() on every miss, which includes numbers out of range, so the bounds are
// checked here and not on the scan path.
std::string_view TableFile::load_window(RecNo rec) {
  if (rec < 1 || rec > count_) table_error(path_, "GOTO", "record " + std::to_string(rec) + " out of range");
  {
    RecNo per_window = static_cast<RecNo>(std::max<std::size_t>(1, kWindowBytes / record_length_));
    // Walking backwards, put the window before the record rather than after it. A jump
    // elsewhere (an index order) reads a small window: the next records are unlikely
    // to be wanted next.
    RecNo first = rec;
    // A miss just past the window is a forward scan. After opening, both values are 0, so record 1
    // counts as a jump and reads a small window; the full windows start with the next miss.
    const bool forward = rec == window_first_ + window_count_;
    const bool backward = window_count_ > 0 && rec + 1 == window_first_;
    // The wanted record becomes the last of the window: with 2621 per window, record 5000 loads
    // 2380 to 5000. Near the start of the table the window begins at 1 and runs past the record
    // instead.
    if (backward) first = rec >= per_window ? rec - per_window + 1 : 1;
    else if (!forward)
      per_window = static_cast<RecNo>(std::max<std::size_t>(1, kJumpWindowBytes / record_length_));
    const RecNo n = std::min<RecNo>(per_window, count_ - first + 1);
    window_.resize(static_cast<std::size_t>(n) * record_length_);
    // The window counts as empty until the read succeeds; otherwise a failed read would leave
    // half-replaced bytes to be served as records.
    window_count_ = 0;
    ++window_generation_;
    // The offset is computed in 64 bits, because a record number times the record length can
    // exceed 32.
    const std::size_t got = file_->read_at(header_length_ + std::uint64_t(first - 1) * record_length_,
                                           window_.data(), window_.size());
    if (got != window_.size()) table_error(path_, "READ", "table shorter than its header says");
    window_first_ = first;
    window_count_ = n;
  }
  return std::string_view(window_).substr(std::size_t(rec - window_first_) * record_length_, record_length_);
}

std::string TableFile::blank_record() const { return std::string(record_length_, ' '); }

void TableFile::require_writable(const char* operation) const {
  if (!writable_) table_error(path_, operation, "table opened read only");
}

// Overwrites just the start of the header; the field descriptions after it stay as they are.
void TableFile::write_counters() {
  const std::string counters = encode_dbf_counters(version_, count_);
  file_->write_at(0, counters.data(), counters.size());
  counters_stale_ = false;
}

void StoredRecords::read(RecNo first, RecNo n, std::string& into) const {
  // Arranged so that nothing wraps: n is held to count_ before it is subtracted, and first + n is
  // never formed. With 10 records, 9 and n = 2 passes (8 > 8 is false), while n = 3 is refused (8
  // > 7).
  if (first < 1 || n > count_ || first - 1 > count_ - n)
    table_error(path_, "READ", "records " + std::to_string(first) + " on out of range");
  into.resize(std::size_t(n) * record_length_);
  read(first, n, into.data());
}

void StoredRecords::read(RecNo first, RecNo n, char* into) const {
  if (first < 1 || n > count_ || first - 1 > count_ - n)
    table_error(path_, "READ", "records " + std::to_string(first) + " on out of range");
  const std::size_t bytes = std::size_t(n) * record_length_;
  if (file_->read_at(header_length_ + std::uint64_t(first - 1) * record_length_, into, bytes) != bytes)
    table_error(path_, "READ", "table shorter than its header says");
}

// Null when passes in place are off, when the table is empty or when the file gives no mapping;
// the caller then uses read().
std::shared_ptr<const char> StoredRecords::in_place() const {
  if (!in_place_ || count_ == 0) return nullptr;
  std::shared_ptr<const char> file = file_->map(header_length_ + std::uint64_t{count_} * record_length_);
  if (!file) return nullptr;
  // The returned pointer addresses the first record but shares ownership of the whole mapping,
  // which so lives as long as the caller keeps it.
  return {file, file.get() + header_length_};
}

// Relies on write_record having checked rec. The view lies in scratch_ and is overwritten by the
// next call.
std::string_view TableFile::read_direct(RecNo rec) {
  scratch_.resize(record_length_);
  if (file_->read_at(header_length_ + std::uint64_t(rec - 1) * record_length_, scratch_.data(),
                     scratch_.size()) != scratch_.size())
    table_error(path_, "READ", "table shorter than its header says");
  return scratch_;
}

void TableFile::restamp(RecNo rec, std::string_view old_bytes, std::string_view new_bytes) {
  // Unsigned arithmetic wraps, so a smaller new term works too: a sum of 20 with a term going from
  // 9 to 5 becomes 16.
  if (sum_known_) record_sum_ += record_term(rec, new_bytes) - record_term(rec, old_bytes);
}

std::uint64_t TableFile::change_stamp() {
  if (!sum_known_) {
    // A sum: the parts add up in any order. Records another program cut off the file
    // since it was opened add nothing, so the stamp then differs, as it must.
    const std::uint64_t size = file_->size();
    const RecNo present = static_cast<RecNo>(std::min<std::uint64_t>(
        count_, size > header_length_ ? (size - header_length_) / record_length_ : 0));
    const std::vector<RecordRange> ranges = split_records(present, pass_parts(present));
    // Each part adds to a slot of its own, so the threads need no lock; the slots are added up
    // after the pass.
    std::vector<std::uint64_t> sums(ranges.size(), 0);
    parallel_pass(StoredRecords(file_, path_, header_length_, record_length_, present), ranges, [&](std::size_t part, const RecordChunk& chunk) {
      std::uint64_t sum = 0;
      for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec)
        sum += record_term(rec, chunk.record(rec));
      sums[part] += sum;
    });
    record_sum_ = 0;
    for (const std::uint64_t sum : sums) record_sum_ += sum;
    // Set only after the whole pass, so a pass that raises leaves the sum unknown and the next
    // call starts again.
    sum_known_ = true;
  }
  return content_stamp(record_sum_, count_, layout_hash_);
}

void TableFile::adopt_stamp(std::uint64_t stamp) {
  if (sum_known_) return;
  // Works the sum back out of the stamp using the current count and layout, so later writes can
  // adjust it as if the records had been read.
  record_sum_ = record_sum_of(stamp, count_, layout_hash_);
  sum_known_ = true;
}

io::FileState TableFile::file_state() {
  const io::FileState now = file_->state();
  // Another writer since: the state of our last sight stays, and no longer matches.
  if (io::same_version(now, state_)) state_.taken_ns = now.taken_ns;
  return state_;
}

void TableFile::write_record(RecNo rec, std::string_view data) {
  require_writable("REPLACE");
  if (rec < 1 || rec > count_) table_error(path_, "REPLACE", "record " + std::to_string(rec) + " out of range");
  if (data.size() != record_length_) table_error(path_, "REPLACE", "record of the wrong length");
  // The old bytes must be fetched before the write replaces them. A record outside the window is
  // read directly, which leaves a scan's window where it is.
  if (sum_known_) {
    const bool windowed = rec >= window_first_ && rec < window_first_ + window_count_;
    restamp(rec, windowed ? record(rec) : read_direct(rec), data);
  }
  file_->write_at(header_length_ + std::uint64_t(rec - 1) * record_length_, data.data(), data.size());
  // The window's copy is patched in place, so later reads see the new bytes; nothing moves, and
  // the window generation stays the same.
  if (rec >= window_first_ && rec < window_first_ + window_count_)
    std::memcpy(window_.data() + std::size_t(rec - window_first_) * record_length_, data.data(), data.size());
  if (counters_stale_) write_counters();
  note_own_write();
}

RecNo TableFile::append(std::string_view records) {
  require_writable("APPEND");
  if (records.empty() || records.size() % record_length_ != 0)
    table_error(path_, "APPEND", "records of the wrong length");
  const std::uint64_t n = records.size() / record_length_;
  if (count_ + n > UINT32_MAX) table_error(path_, "APPEND", "table full");
  const RecNo first = count_ + 1;
  const char end = kDbfFileEnd;
  // This is where the old 1Ah stands, and the new records overwrite it. With a 97-byte header and
  // three 50-byte records, two more go to 247 and the new 1Ah to 347; the call returns 4.
  const std::uint64_t at = header_length_ + std::uint64_t(count_) * record_length_;
  file_->write_at(at, records, std::string_view(&end, 1));
  appended_.wrote(*file_, at, records.size() + 1);
  if (sum_known_)
    for (std::uint64_t i = 0; i < n; ++i)
      record_sum_ += record_term(first + static_cast<RecNo>(i), records.substr(i * record_length_, record_length_));
  // Raised only after the records are written, so a failed write leaves the count as it was. The
  // window stays valid, because the records it holds have not moved.
  count_ += static_cast<RecNo>(n);
  write_counters();
  note_own_write();
  return first;
}

// Works in buffers of its own, not the read window. The callback gets a bare pointer into the
// chunk and must stay within record_length_ bytes.
void TableFile::rewrite_all(const RecordChange& change, const RecordWritten& written) {
  require_writable("REPLACE");
  const RecNo per_window = static_cast<RecNo>(std::max<std::size_t>(1, kWindowBytes / record_length_));
  std::string chunk, before;
  std::vector<RecNo> changed;
  for (RecNo first = 1; first <= count_; first += per_window) {
    const RecNo n = std::min<RecNo>(per_window, count_ - first + 1);
    chunk.resize(std::size_t(n) * record_length_);
    const std::uint64_t at = header_length_ + std::uint64_t(first - 1) * record_length_;
    if (file_->read_at(at, chunk.data(), chunk.size()) != chunk.size())
      table_error(path_, "READ", "table shorter than its header says");
    // The old bytes are copied only when the stamp or the callback needs them, and before any
    // change is made.
    if (written || sum_known_) before = chunk;
    changed.clear();
    for (RecNo i = 0; i < n; ++i)
      if (change(first + i, chunk.data() + std::size_t(i) * record_length_)) changed.push_back(first + i);
    // A window without changes is not written; one with a single change is written whole.
    if (changed.empty()) continue;
    for (RecNo rec : changed) {
      if (!sum_known_) break;
      const std::size_t off = std::size_t(rec - first) * record_length_;
      restamp(rec, std::string_view(before).substr(off, record_length_),
              std::string_view(chunk).substr(off, record_length_));
    }
    file_->write_at(at, chunk.data(), chunk.size());
    if (counters_stale_) write_counters();
    if (written)
      for (RecNo rec : changed) {
        const std::size_t off = std::size_t(rec - first) * record_length_;
        written(rec, std::string_view(before).substr(off, record_length_),
                std::string_view(chunk).substr(off, record_length_));
      }
  }
  // The read window may still hold bytes from before the rewrite, so it is dropped.
  window_count_ = 0;
  ++window_generation_;
  note_own_write();
}

void TableFile::pack() {
  require_writable("PACK");
  const RecNo per_window = static_cast<RecNo>(std::max<std::size_t>(1, kWindowBytes / record_length_));
  io::write_replacing(
      fs_, path_, [&](io::File& out) {
    std::string header(header_length_, '\0');
    if (file_->read_at(0, header.data(), header.size()) != header.size())
      table_error(path_, "PACK", "header too short");
    std::uint64_t kept = 0;
    std::uint64_t at = header_length_;
    std::string chunk, keep;
    for (RecNo first = 1; first <= count_; first += per_window) {
      const RecNo n = std::min<RecNo>(per_window, count_ - first + 1);
      chunk.resize(std::size_t(n) * record_length_);
      if (file_->read_at(header_length_ + std::uint64_t(first - 1) * record_length_, chunk.data(),
                         chunk.size()) != chunk.size())
        table_error(path_, "PACK", "table shorter than its header says");
      keep.clear();
      // Byte 0 of each record is its deletion flag, and '*' marks it deleted. Of four 50-byte
      // records with the second deleted, 150 bytes are kept.
      for (std::size_t off = 0; off < chunk.size(); off += record_length_)
        if (chunk[off] != '*') keep.append(chunk, off, record_length_);
      if (keep.empty()) continue;
      out.write_at(at, keep.data(), keep.size());
      at += keep.size();
      kept += keep.size() / record_length_;
    }
    const char end = kDbfFileEnd;
    out.write_at(at, &end, 1);
    // The count is known only after the last window, so the header goes out last: a copy of the
    // old one with fresh counters over its start.
    const std::string counters = encode_dbf_counters(version_, static_cast<std::uint32_t>(kept));
    header.replace(0, counters.size(), counters);
    out.write_at(0, header.data(), header.size());
  }, io::Holder::Caller);
  // file_ still refers to the replaced file, so the name is opened and locked again. Record
  // numbers may have shifted, and load clears the window and the stamp's sum with them.
  load(open_held(fs_, path_, io::OpenMode::ReadWrite));
  counters_stale_ = false;
}

std::string TableFile::read_memo(std::string_view field_bytes) {
  if (!memo_) table_error(path_, "MEMO", "table has no memo file");
  return memo_->read(field_bytes);
}

// Only the memo file is written here. The returned bytes enter the table when the caller stores
// them in a record.
std::string TableFile::write_memo(std::string_view text) {
  require_writable("REPLACE");
  if (!memo_) table_error(path_, "MEMO", "table has no memo file");
  return memo_->write(text);
}

}  // namespace kelv::rt
