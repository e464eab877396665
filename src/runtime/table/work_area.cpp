/*
 * Keeps one open table together with a current record, a filter, a LOCATE condition and a set of
 * indexes. Movement asks the order in force for record numbers, loads candidates and passes over
 * those the filter rejects; when none is left the area stands on a blank record at EOF. The order,
 * the view of the current record and the EOF and BOF flags are shared by nearly all methods, so a
 * move has to update them together. Changes are written to the table first and then told to the
 * observers, which include the indexes and the parsed conditions. Those are held as plain pointers
 * and must be taken off the list before they are freed.
 */
#include "runtime/table/work_area.hpp"

#include <algorithm>
#include <exception>

#include "runtime/error/error.hpp"
#include "runtime/table/expression_filter.hpp"
#include "runtime/table/field_value.hpp"
#include "runtime/table/record_condition.hpp"

namespace kelv::rt {

WorkArea::WorkArea(char letter, ErrorCallout* callout) : letter_(letter), callout_(callout) {}

WorkArea::~WorkArea() = default;

// The old table is closed first, so a failed open leaves the area with no table.
void WorkArea::open(io::FileSystem& fs, const std::string& path, bool writable, std::source_location where) {
  reported(where, [&] {
    close();
    try {
      table_ = TableFile::open(fs, path, writable);
      table_->read_passes_in_place(passes_in_place_);
    } catch (const Error& e) {
      // The handlers tell a table's open (USE) from other opens.
      if (e.kind() != ErrorKind::Open) throw;
      // Works on a copy of the error's details: only the operation changes, and the new error
      // keeps the place where the first was raised.
      ErrorInfo info = e.info();
      info.operation = "USE";
      throw Error(std::move(info), e.where());
    }
    natural_ = std::make_unique<NaturalOrder>(*table_);
    order_ = natural_.get();
    go_top();
  });
}

void WorkArea::create(io::FileSystem& fs, const std::string& path, const std::vector<FieldSpec>& fields,
                      std::source_location where) {
  reported(where, [&] {
    close();
    TableFile::create(fs, path, fields);
    open(fs, path, true);
  });
}

void WorkArea::close(std::source_location where) {
  reported(where, [&] {
    // The table closes even when writing an index fails; the failure is raised after.
    std::exception_ptr failed;
    // Flushed before table_ is reset, as the indexes were built on that table.
    if (indexes_) try {
        indexes_->flush();
      } catch (...) {
        failed = std::current_exception();
      }
    indexes_.reset();
    controlling_ = 0;
    // filter_ may hold a plain pointer to expression_filter_, so the two are dropped together.
    filter_ = nullptr;
    expression_filter_.reset();
    locate_.reset();
    found_ = false;
    table_.reset();
    natural_.reset();
    order_ = nullptr;
    // The filters and index orders listed here are already freed; none may be told anything after
    // this.
    observers_.clear();
    recno_ = 0;
    bof_ = eof_ = false;
    view_ = {};
    if (failed) std::rethrow_exception(failed);
  });
}

void WorkArea::no_table() const {
  raise({.kind = ErrorKind::Database, .description = "no table in use", .operation = "",
           .values = {std::string(1, letter_)}});
}

// Leaves bof_ and the order's position alone: callers set these themselves. The window's
// generation is noted with the view, since the view reaches into memory the table manages.
void WorkArea::load(RecNo rec) {
  view_ = table_->record(rec);
  view_generation_ = table_->window_generation();
  recno_ = rec;
  eof_ = false;
}

// Reads the same record again without moving. Needs recno_ to be a record of the table, which it
// is not at EOF.
void WorkArea::reload_view() const {
  view_ = table_->record(recno_);
  view_generation_ = table_->window_generation();
}

// Fields read as spaces here because the view is over blank_, which the area owns. The record
// number is one past the last: 11 in a table of 10, 1 in an empty one.
void WorkArea::stand_at_eof() {
  blank_.assign(table_->record_length(), ' ');
  view_ = blank_;
  recno_ = table_->record_count() + 1;
  eof_ = true;
}

// Moves to the nearest passing record in the given direction and returns its number, or 0 when
// there is none. After 0 the area may be left on a rejected record that was loaded for testing, so
// the caller must then stand somewhere definite.
RecNo WorkArea::step(bool forward) {
  if (expression_filter_ && order_ == natural_.get() && recno_ >= 1) {
    // In file order the bitmap names the next passing record: no record between is read.
    if (const std::optional<RecNo> next = expression_filter_->next_in_file_order(recno_, forward)) {
      if (*next == 0) return 0;
      // The order did not make this move itself, so it is told; otherwise a later next() or prev()
      // would go on from the old place.
      natural_->position_at(*next);
      load(*next);
      return *next;
    }
  }
  // Nothing changes during one step: a bitmap that answers now answers every record.
  if (const index::PassingRecords* bits = expression_filter_ ? expression_filter_->bitmap_for_a_run() : nullptr) {
    // For an order other than the file's: the order still decides the sequence, the bitmap only
    // which records to stop at.
    const RecNo rec = order_->next_where(forward, [bits](RecNo r) { return bits->passes_as_computed(r); });
    if (rec != 0) load(rec);
    return rec;
  }
  while (true) {
    const RecNo rec = forward ? order_->next() : order_->prev();
    if (rec == 0) return 0;
    if (expression_filter_) {
      // A rejected record known by its number is not read at all.
      const std::optional<bool> known = expression_filter_->known(rec);
      if (known && !*known) continue;
      load(rec);
      // A record known to pass is not tested again; only one with no known answer has its
      // condition evaluated.
      if (known || expression_filter_->test(current())) return rec;
      continue;
    }
    load(rec);
    if (passes()) return rec;
  }
}

// Loads the first record even when the filter rejects it, since step() starts from recno_. With 5
// records of which 3 and 4 pass, record 1 is loaded and step(true) gives 3.
RecNo WorkArea::first_passing() {
  RecNo rec = order_->first();
  if (rec == 0) return 0;
  load(rec);
  return passes() ? rec : step(true);
}

RecNo WorkArea::last_passing() {
  RecNo rec = order_->last();
  if (rec == 0) return 0;
  load(rec);
  return passes() ? rec : step(false);
}

// Ends a move to top or bottom. With no passing record, both EOF and BOF hold; otherwise the
// record is already loaded and only bof_ needs clearing.
void WorkArea::settle(RecNo found) {
  bof_ = false;
  if (found == 0) {
    stand_at_eof();
    bof_ = true;
  }
}

void WorkArea::go_top(std::source_location where) {
  reported(where, [&] {
    table();
    settle(first_passing());
  });
}

void WorkArea::go_bottom(std::source_location where) {
  reported(where, [&] {
    table();
    settle(last_passing());
  });
}

// The filter is not consulted, so the area can stand on a record it rejects. The range is checked
// before anything moves, so a refused number leaves the position as it was.
void WorkArea::go_to(RecNo n, std::source_location where) {
  reported(where, [&] {
    TableFile& t = table();
    if (n < 1 || n > t.record_count())
      raise({.kind = ErrorKind::Database, .description = "record out of range", .operation = "GOTO",
             .values = {std::to_string(n)}});
    load(n);
    order_->position_at(n);
    bof_ = false;
  });
}

void WorkArea::skip(long n, std::source_location where) {
  reported(where, [&] {
    table();
    if (n == 0) {
      // Skipping by 0 reads the current record afresh.
      if (!eof_) load(recno_);
      return;
    }
    bof_ = false;
    if (n > 0) {
      if (eof_) return;
      for (long k = 0; k < n; ++k)
        if (step(true) == 0) {
          stand_at_eof();
          return;
        }
      return;
    }
    long back = -n;
    if (eof_) {
      if (last_passing() == 0) {
        stand_at_eof();
        bof_ = true;
        return;
      }
      // Coming back from EOF to the last passing record counts as one step: skip(-3) there goes to
      // the last and then two further back.
      --back;
    }
    for (long k = 0; k < back; ++k)
      if (step(false) == 0) {
        // Before the first: BOF, standing on the first record.
        if (first_passing() == 0) stand_at_eof();
        // Set after the move, and along with EOF when no record passes, as can happen when go_to
        // stood on a rejected record.
        bof_ = true;
        return;
      }
  });
}

// Null means file order. The current record stays, and the new order is placed on it so that the
// next skip goes on from there; at EOF there is no record to place it on.
void WorkArea::set_order(RecordOrder* order) {
  table();
  order_ = order ? order : natural_.get();
  if (!eof_ && recno_ >= 1) order_->position_at(recno_);
}

// Puts a new condition in the slot and registers it, so that it hears of record changes. The old
// one is unregistered before it is freed.
void WorkArea::watch(std::unique_ptr<ExpressionFilter>& slot, std::unique_ptr<ExpressionFilter> condition) {
  drop(slot);
  slot = std::move(condition);
  add_observer(&slot->observer());
}

// Unregisters first: observers_ would otherwise keep a pointer to a freed object. When the slot is
// expression_filter_, the caller must also replace filter_, which may point to the same object.
void WorkArea::drop(std::unique_ptr<ExpressionFilter>& slot) {
  if (!slot) return;
  remove_observer(&slot->observer());
  slot.reset();
}

// Does not move: the current record may fail the new filter until the next move.
void WorkArea::set_filter(RecordFilter filter) {
  drop(expression_filter_);
  filter_ = std::move(filter);
}

void WorkArea::set_filter_text(std::string_view text, expr::Scope* variables, std::source_location where) {
  reported(where, [&] {
    if (text.find_first_not_of(' ') == std::string_view::npos) {
      clear_filter();
      return;
    }
    // Parsed before the old filter is cleared, so text that fails to parse leaves that filter in
    // force.
    auto parsed = std::make_unique<ExpressionFilter>(table(), text, variables);
    clear_filter();
    watch(expression_filter_, std::move(parsed));
    ExpressionFilter* f = expression_filter_.get();
    // Captures a plain pointer, valid only while expression_filter_ holds this object.
    filter_ = [f](const WorkArea& area) { return f->passes(area.recno(), area.record()); };
  });
}

std::string WorkArea::filter_text() const { return expression_filter_ ? expression_filter_->text() : std::string(); }

// Replaces the whole set of indexes. The first one given takes control, or file order when there
// are none, and the area goes to the top of that order.
std::vector<IndexState> WorkArea::set_indexes(io::FileSystem& fs, const std::vector<IndexSpec>& specs,
                                              bool read_all, std::source_location where) {
  std::vector<IndexState> result;
  reported(where, [&] { result = [&]() -> std::vector<IndexState> {
    close_indexes();
    std::vector<IndexState> found;
    indexes_ = std::make_unique<AreaIndexes>(fs, table(), specs, &found, read_all);
    for (std::size_t n = 1; n <= indexes_->size(); ++n) add_observer(&indexes_->order(n));
    set_controlling(indexes_->size() > 0 ? 1 : 0);
    go_top();
    return found;
  }(); });
  return result;
}

void WorkArea::close_indexes(std::source_location where) {
  reported(where, [&] {
    if (!indexes_) return;
    // Back to file order first, so that order_ does not point into the indexes about to be freed.
    set_controlling(0);
    for (std::size_t n = 1; n <= indexes_->size(); ++n) remove_observer(&indexes_->order(n));
    indexes_->flush();
    indexes_.reset();
  });
}

std::size_t WorkArea::index_count() const { return indexes_ ? indexes_->size() : 0; }

// Indexes count from 1; 0 selects file order. The current record does not change.
void WorkArea::set_controlling(std::size_t n, std::source_location where) {
  reported(where, [&] {
    table();
    if (n == 0) {
      controlling_ = 0;
      set_order(nullptr);
      return;
    }
    if (n > index_count())
      raise({.kind = ErrorKind::Database, .description = "no such index", .operation = "SET ORDER",
             .values = {std::to_string(n)}});
    controlling_ = n;
    set_order(&indexes_->order(n));
  });
}

// Finds the first record whose key begins with text and which passes the filter. Failing that, the
// area stands at EOF.
bool WorkArea::seek(std::string_view text, std::source_location where) {
  bool result = false;
  reported(where, [&] { result = [&]() -> bool {
    table();
    if (controlling_ == 0)
      raise({.kind = ErrorKind::Database, .description = "no index controls the order", .operation = "SEEK",
             .values = {std::string(text)}});
    index::IndexOrder& order = indexes_->order(controlling_);
    bof_ = false;
    if (!filter_) {
      // The index alone answers; the record is read when first asked for.
      const RecNo rec = order.seek(text);
      if (rec != 0) {
        recno_ = rec;
        eof_ = false;
        // Marks the view as not belonging to recno_ yet, so that the record is read before its
        // bytes are used.
        view_generation_ = kViewUnread;
        return found_ = true;
      }
    }
    for (RecNo rec = order.seek(text); rec != 0; rec = order.next()) {
      load(rec);
      // Matching keys lie together in the order, so the first that differs ends the search. For
      // "AB" the key "ABLE" matches and "ACE" stops it. The record must be loaded by now, as key()
      // works from the current one.
      if (key(controlling_).substr(0, text.size()) != text) break;
      if (passes()) return found_ = true;
    }
    stand_at_eof();
    return found_ = false;
  }(); });
  return result;
}

std::string_view WorkArea::key(std::size_t n) const {
  if (n < 1 || n > index_count())
    raise({.kind = ErrorKind::Database, .description = "no such index", .operation = "KEY",
           .values = {std::to_string(n)}});
  return indexes_->key(n, current());
}

// Tests the current record before moving on, so LOCATE can find the very first one. CONTINUE calls
// next_located() directly and so passes over the record it stands on.
bool WorkArea::locate_from_here() {
  if (eof_) return found_ = false;
  if (locate_->passes(recno_, current())) return found_ = true;
  return found_ = next_located();
}

bool WorkArea::next_located() {
  // Where the condition's bitmap answers, a rejected record is passed over by its number,
  // never read, and a condition that no record satisfies ends the search at once.
  if (locate_->next_in_file_order(0, true) == RecNo{0}) {
    // Reached only on a definite 0. A bitmap that cannot answer gives an empty optional, which
    // does not equal 0, and the search goes on below.
    stand_at_eof();
    return false;
  }
  if (const index::PassingRecords* bits = locate_->bitmap_for_a_run()) {
    // The order skips the records the condition rejects without stopping at each.
    const auto wanted = [bits](RecNo r) { return bits->passes_as_computed(r); };
    for (RecNo rec = order_->next_where(true, wanted); rec != 0; rec = order_->next_where(true, wanted)) {
      load(rec);
      // The bitmap covers the LOCATE condition alone; the filter is still to be applied.
      if (passes()) return true;
    }
    stand_at_eof();
    return false;
  }
  for (RecNo rec = order_->next(); rec != 0; rec = order_->next()) {
    const std::optional<bool> known = locate_->known(rec);
    if (known && !*known) continue;
    load(rec);
    if (passes() && (known || locate_->test(current()))) return true;
  }
  stand_at_eof();
  return false;
}

bool WorkArea::locate(std::string_view condition, expr::Scope* variables, std::source_location where) {
  bool result = false;
  reported(where, [&] { result = [&]() -> bool {
    // Parsed before watch() replaces the old condition, so a failed parse leaves the earlier one
    // for CONTINUE.
    auto parsed = std::make_unique<ExpressionFilter>(table(), condition, variables);
    watch(locate_, std::move(parsed));
    go_top();
    return locate_from_here();
  }(); });
  return result;
}

bool WorkArea::continue_locate(std::source_location where) {
  bool result = false;
  reported(where, [&] { result = [&]() -> bool {
    table();
    if (!locate_)
      raise({.kind = ErrorKind::Database, .description = "CONTINUE without LOCATE", .operation = "CONTINUE",
             .values = {std::string(1, letter_)}});
    if (eof_) return found_ = false;
    bof_ = false;
    return found_ = next_located();
  }(); });
  return result;
}

// The area does not own the observer. Adding one twice has no further effect, so it is told of
// each change once.
void WorkArea::add_observer(RecordObserver* observer) {
  table();
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void WorkArea::remove_observer(RecordObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Counts from 1: n = 1 gives fields[0], while 0 or a number past the last gives an empty name.
std::string WorkArea::field_name(std::size_t n) const {
  const auto& fields = table().fields();
  return n >= 1 && n <= fields.size() ? fields[n - 1].name : std::string();
}

std::string WorkArea::text(std::size_t i) const {
  const Field& f = field(i);
  switch (f.type) {
    case FieldType::Logical: return logical(i) ? "T" : "F";
    // At EOF the field is only spaces and refers to no memo, so none is read.
    case FieldType::Memo: return eof_ ? std::string() : table_->read_memo(raw(i));
    default: return std::string(raw(i));
  }
}

bool WorkArea::logical(std::size_t i) const { return logical_value(raw(i)); }

void WorkArea::append_blank(std::source_location where) {
  reported(where, [&] { append_records(table().blank_record()); });
}

// Takes whole records laid end to end, each record_length() bytes. The area then stands on the
// last one, whether or not the filter passes it.
void WorkArea::append_records(std::string_view records, std::source_location where) {
  reported(where, [&] {
    TableFile& t = table();
    const RecNo first = t.append(records);
    const std::size_t len = t.record_length();
    for (std::size_t off = 0; off < records.size(); off += len) {
      // With records of 20 bytes and first = 101, offset 40 is record 103.
      const RecNo rec = first + static_cast<RecNo>(off / len);
      for (RecordObserver* o : observers_) o->appended(rec, records.substr(off, len));
    }
    const RecNo last = t.record_count();
    load(last);
    order_->position_at(last);
    bof_ = false;
  });
}

// Edits a copy and leaves the bytes from before and after in old_record_ and record_, which
// callers hand to the observers. Must not be called at EOF. The record is loaded again so that the
// view shows what was written.
void WorkArea::change_current(const std::function<void(char* record)>& edit) {
  record_.assign(current());
  old_record_ = record_;
  edit(record_.data());
  table_->write_record(recno_, record_);
  load(recno_);
}

void WorkArea::replace(std::size_t i, std::string_view text, std::source_location where) {
  reported(where, [&] {
    const Field& f = field(i);
    if (eof_) return;
    // The memo's text goes to the table first; the record then stores what write_memo returned in
    // place of the text.
    const std::string memo = f.type == FieldType::Memo ? table_->write_memo(text) : std::string();
    change_current([&](char* record) { store_field_text(f, f.type == FieldType::Memo ? memo : text, record); });
    for (RecordObserver* o : observers_) o->replaced(recno_, old_record_, record_);
    // The change may have moved the record's key in the controlling index, so the order is placed
    // again, after the observers have taken in the new bytes.
    order_->position_at(recno_);
  });
}

void WorkArea::replace_number(std::size_t i, double value, std::source_location where) {
  reported(where, [&] {
    const Field& f = field(i);
    if (eof_) return;
    change_current([&](char* record) { store_field_number(f, value, record); });
    for (RecordObserver* o : observers_) o->replaced(recno_, old_record_, record_);
    order_->position_at(recno_);
  });
}

void WorkArea::set_deleted(bool deleted, std::source_location where) {
  reported(where, [&] {
    table();
    if (eof_) return;
    const char flag = deleted ? '*' : ' ';
    // A flag already as wanted causes no write and no notice.
    if (current()[0] == flag) return;
    change_current([&](char* record) { record[0] = flag; });
    for (RecordObserver* o : observers_) o->deletion_changed(recno_, deleted);
  });
}

// Passes the field's stored bytes through value() and stores the result, without consulting the
// filter.
void WorkArea::replace_all(std::size_t i, const std::function<std::string(std::string_view)>& value,
                           std::source_location where) {
  reported(where, [&] {
    const Field& f = field(i);
    TableFile& t = table();
    std::string before;
    auto change = [&](RecNo, char* record) {
      std::string_view bytes(record + f.offset, f.width);
      // Copied because bytes looks into the record that the next statement overwrites.
      before.assign(bytes);
      store_field_text(f, value(bytes), record);
      // Tells rewrite_all whether the field's bytes really changed.
      return std::string_view(record + f.offset, f.width) != before;
    };
    TableFile::RecordWritten told;
    if (!observers_.empty())
      told = [this](RecNo rec, std::string_view old_record, std::string_view new_record) {
        for (RecordObserver* o : observers_) o->replaced(rec, old_record, new_record);
      };
    t.rewrite_all(change, told);
    // The view may still show the bytes from before the rewrite.
    if (!eof_ && recno_ >= 1) load(recno_);
  });
}

void WorkArea::pack(std::source_location where) {
  reported(where, [&] {
    table().pack();
    // Packing can renumber records, so observers start over instead of being told of single
    // changes. This comes before go_top(), which relies on the index order and the filter.
    for (RecordObserver* o : observers_) o->reset();
    go_top();
  });
}

}  // namespace kelv::rt
