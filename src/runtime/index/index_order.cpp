/*
 * Builds an index from a table's records, opens it, and moves a cursor through its entries while
 * records change underneath. Each cursor move ends in land(), which keeps both the position in the
 * index and a copy of the entry found there. The index's change count tells a later move whether
 * that position still holds; if not, the copied entry is searched for again. Record changes go
 * straight into the open index, while the table's stamp and file state are noted at flush().
 */
#include "runtime/index/index_order.hpp"

#include <cstring>

namespace kelv::rt::index {
namespace {

// A key of exactly `width` bytes: cut, or filled out with blanks.
void fill_key(std::string_view key, std::uint32_t width, char* out) {
  // With width 5, "AB" becomes "AB" and three blanks, and "ABCDEFG" becomes "ABCDE". The minimum
  // keeps the copy inside the `width` bytes at `out`.
  std::memcpy(out, key.data(), std::min<std::size_t>(key.size(), width));
  if (key.size() < width) std::memset(out + key.size(), ' ', width - key.size());
}

}  // namespace

void IndexOrder::build(io::FileSystem& fs, const std::string& path, const std::string& key_expression,
                       std::uint32_t key_width, const RecordKeyFunction& key_of, RecordSource& source,
                       std::uint64_t change_stamp, const io::FileState& table_state) {
  IndexIdentity id{key_expression, key_width, source.record_count(), change_stamp, table_state};
  // The view from key_of lasts only until its next call, so each key is copied out before the next
  // record is read.
  IndexFile::build(fs, path, id, [&](RecNo rec, char* out) { fill_key(key_of(source.record(rec)), key_width, out); });
}

std::unique_ptr<SortedKeys> IndexOrder::gather(io::FileSystem& fs, const std::string& path, std::uint32_t key_width,
                                               const RecordKeyFunction& key_of, RecordSource& source) {
  const KeySpill spill = spill_beside(fs, path);
  return std::make_unique<SortedKeys>(
      source.record_count(), key_width,
      [&](RecNo rec, char* out) { fill_key(key_of(source.record(rec)), key_width, out); }, &spill);
}

void IndexOrder::build(io::FileSystem& fs, const std::string& path, const std::string& key_expression,
                       SortedKeys& sorted, std::uint64_t change_stamp, const io::FileState& table_state,
                       std::size_t parts) {
  build_pending(fs, path, key_expression, sorted, change_stamp, table_state, parts)->commit();
}

std::unique_ptr<io::PendingReplacement> IndexOrder::build_pending(io::FileSystem& fs, const std::string& path,
                                                                  const std::string& key_expression, SortedKeys& sorted,
                                                                  std::uint64_t change_stamp,
                                                                  const io::FileState& table_state, std::size_t parts) {
  // Key width and record count come from the gathered keys, not from a source, so the identity
  // describes exactly the entries being written.
  IndexIdentity id{key_expression, static_cast<std::uint32_t>(sorted.key_width()), sorted.size(), change_stamp,
                   table_state};
  return IndexFile::build_pending(fs, path, id, sorted, parts);
}

std::unique_ptr<IndexOrder> IndexOrder::open_or_build(io::FileSystem& fs, const std::string& path,
                                                      const std::string& key_expression,
                                                      std::uint32_t key_width, RecordKeyFunction key_of,
                                                      RecordSource& source, std::uint64_t change_stamp,
                                                      OpenStatus* found) {
  // With only a stamp known, the table's file state is left at its default.
  const TableNow table{source.record_count(), {}, [change_stamp] { return change_stamp; }};
  return open_or_build(fs, path, key_expression, key_width, std::move(key_of), source, table, found);
}

std::unique_ptr<IndexOrder> IndexOrder::open_or_build(io::FileSystem& fs, const std::string& path,
                                                      const std::string& key_expression,
                                                      std::uint32_t key_width, RecordKeyFunction key_of,
                                                      RecordSource& source, const TableNow& table,
                                                      OpenStatus* found) {
  OpenResult opened = IndexFile::open(fs, path, key_expression, key_width, table);
  // Set before any rebuild, so a caller can still tell that the index was missing or did not fit
  // although a usable one is returned.
  if (found) *found = opened.status;
  if (opened.status != OpenStatus::Ok) {
    build(fs, path, key_expression, key_width, key_of, source, table.change_stamp(), table.state);
    // Opened again through the same checks as an existing file; a second failure raises an error
    // instead of building once more.
    opened = IndexFile::open(fs, path, key_expression, key_width, table);
    if (opened.status != OpenStatus::Ok) raise_damaged(path, "rebuilt index does not open: " + opened.reason);
  }
  return std::make_unique<IndexOrder>(fs, path, std::move(opened.index), std::move(key_of), source);
}

IndexOrder::IndexOrder(io::FileSystem& fs, std::string path, std::unique_ptr<IndexFile> index,
                       RecordKeyFunction key_of, RecordSource& source)
    : fs_(fs), path_(std::move(path)), index_(std::move(index)), key_of_(std::move(key_of)), source_(source) {}

// Taking the change count together with the position is what lets current() trust pos_ later. With
// no entry to hold, the held key and record stay as they were, and place_ alone tells the next
// move which edge the cursor is at.
RecNo IndexOrder::land(Position at, Place if_none) {
  pos_ = at;
  seen_changes_ = index_->changes();
  if (!at.valid()) {
    place_ = if_none;
    return 0;
  }
  place_ = Place::At;
  held_key_.assign(index_->key_at(at));
  held_rec_ = index_->record_at(at);
  return held_rec_;
}

// Meaningful only while place_ is At, so next() and prev() settle the edges first. A fresh search
// leaves the held key and record untouched, so next() can still compare them with what was found.
Position IndexOrder::current() {
  if (seen_changes_ != index_->changes()) {
    pos_ = index_->lower_bound(held_key_, held_rec_);
    seen_changes_ = index_->changes();
  }
  return pos_;
}

RecNo IndexOrder::first() { return land(index_->first(), Place::After); }
RecNo IndexOrder::last() { return land(index_->last(), Place::Before); }

RecNo IndexOrder::next() {
  if (place_ == Place::Before) return first();
  if (place_ == Place::After) return 0;
  const Position at = current();
  if (!at.valid()) return land(at, Place::After);
  // The held entry itself may be gone (its record moved): then lower_bound already
  // stands on its successor.
  if (index_->record_at(at) != held_rec_ || index_->key_at(at) != held_key_) return land(at, Place::After);
  return land(index_->next(at), Place::After);
}

RecNo IndexOrder::prev() {
  if (place_ == Place::After) return last();
  if (place_ == Place::Before) return 0;
  const Position at = current();
  // No entry at or above the held one is left, so the last entry is its predecessor.
  if (!at.valid()) return last();
  // No test for a vanished entry is needed here: whether the search finds the held entry or its
  // successor, the entry before it is the one wanted.
  return land(index_->prev(at), Place::Before);
}

RecNo IndexOrder::next_where(bool forward, const std::function<bool(RecNo)>& wanted) {
  // One ordinary move settles every edge (before the start, past the end, a moved entry);
  // from the entry it lands on, the index skips a leaf at a time.
  const RecNo rec = forward ? next() : prev();
  if (rec == 0 || wanted(rec)) return rec;
  // pos_ can be used without current() because the move above has just taken it anew.
  return land(index_->next_where(pos_, forward, wanted), forward ? Place::After : Place::Before);
}

// If the record has no entry under its present key, the cursor lands on the next higher entry, or
// past the end when there is none.
void IndexOrder::position_at(RecNo rec) {
  const std::string key(key_of_(source_.record(rec)));
  land(index_->lower_bound(key, rec), Place::After);
}

RecNo IndexOrder::seek(std::string_view text) { return land(index_->seek(text), Place::After); }

void IndexOrder::appended(RecNo rec, std::string_view record) {
  index_->insert(key_of_(record), rec);
  const IndexIdentity& id = index_->identity();
  // The count only rises: with 7 noted, record 5 leaves it alone and record 8 makes it 8. Stamp
  // and file state are carried over unchanged.
  if (rec > id.record_count) index_->set_table_state(rec, id.change_stamp, id.table_state);
}

void IndexOrder::replaced(RecNo rec, std::string_view old_record, std::string_view new_record) {
  // The old key must be copied first, since computing the new key ends the life of the view
  // returned for the old one.
  old_key_.assign(key_of_(old_record));
  index_->replace(old_key_, key_of_(new_record), rec);
}

void IndexOrder::reset() {
  // A copy, because the index that holds the identity is let go on the next line, before its file
  // is built anew.
  const IndexIdentity id = index_->identity();
  index_.reset();
  build(fs_, path_, id.key_expression, id.key_width, key_of_, source_, id.change_stamp, id.table_state);
  IndexIdentity expected = id;
  // The rebuild covers the records the source has now, so the old count would not match the new
  // file; stamp and state are the ones just written.
  expected.record_count = source_.record_count();
  OpenResult opened = IndexFile::open(fs_, path_, expected);
  if (opened.status != OpenStatus::Ok) raise_damaged(path_, "rebuilt index does not open: " + opened.reason);
  index_ = std::move(opened.index);
  // The old position belonged to the index that was replaced, so the cursor starts over and next()
  // gives the first record.
  place_ = Place::Before;
  pos_ = {};
}

void IndexOrder::flush(std::uint64_t change_stamp, const io::FileState& table_state) {
  // Noted before the write, so that the count, stamp and state go out with the entries they
  // describe.
  index_->set_table_state(source_.record_count(), change_stamp, table_state);
  index_->flush();
}

}  // namespace kelv::rt::index
