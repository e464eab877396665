#pragma once
// A work area: one open table and a cursor on it. The cursor moves in the order of a
// RecordOrder (natural order unless an index sets its own) and passes over records the
// filter rejects; every change is told to the registered RecordObservers.
//
// BOF and EOF: a skip past the last record gives EOF with the record number one past
// the last (and a blank record); a skip before the first gives BOF and stays on the
// first record. On an empty table both are true after go top.

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error/error_callout.hpp"
#include "runtime/expr/scope.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/field.hpp"
#include "runtime/table/natural_order.hpp"
#include "runtime/table/record_order.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

class WorkArea;
class ExpressionFilter;
class RecordCondition;

// Decides whether the record the work area stands on counts; it reads fields through
// the work area (raw() is cheap). Evaluated for every record the cursor passes over.
using RecordFilter = std::function<bool(const WorkArea&)>;

class WorkArea {
 public:
  // Failures of the operations below go to `callout` (see ErrorCallout) when there is
  // one, placed at the program's call; without one they are raised.
  explicit WorkArea(char letter, ErrorCallout* callout = nullptr);
  // Flushes the open indexes (best effort) and closes the table.
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  char letter() const { return letter_; }

  // Opens a table here (closing what was open) and goes to the first record.
  // Abandoned on the handler's answer, nothing is open here.
  void open(io::FileSystem& fs, const std::string& path, bool writable = true, std::source_location where = std::source_location::current());
  // Whether the tables opened here from now on read their passes in place
  // (TableFile::read_passes_in_place); off at first.
  void read_passes_in_place(bool on) { passes_in_place_ = on; }
  // Creates an empty table with these fields, replacing any file of that name, and opens it.
  void create(io::FileSystem& fs, const std::string& path, const std::vector<FieldSpec>& fields,
              std::source_location where = std::source_location::current());
  // Flushes and closes the indexes, then closes the table; drops the filter, the order,
  // the locate condition and the observers with it.
  void close(std::source_location where = std::source_location::current());
  bool is_open() const { return table_ != nullptr; }
  // The open table; raises a Database error when none is open.
  TableFile& table() const {
    if (!table_) no_table();
    return *table_;
  }

  // --- The cursor ---
  RecNo recno() const { return recno_; }
  // Records in the table, those marked deleted included.
  RecNo reccount() const { return table().record_count(); }
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  void go_top(std::source_location where = std::source_location::current());
  void go_bottom(std::source_location where = std::source_location::current());
  // Goes to record n whatever the filter says; raises a Database error when n is not a
  // record of the table.
  void go_to(RecNo n, std::source_location where = std::source_location::current());
  // Moves n records in the controlling order (back when n < 0); skip(0) rereads.
  void skip(long n = 1, std::source_location where = std::source_location::current());

  // The order the cursor follows; nullptr returns to natural order. The work area does
  // not own it; the cursor does not move (the order is positioned on the current record).
  void set_order(RecordOrder* order);
  void set_filter(RecordFilter filter);
  void clear_filter() { set_filter(nullptr); }
  bool has_filter() const { return static_cast<bool>(filter_); }
  // SET FILTER TO: the filter as expression text over the table's fields; any other name
  // is bound through `variables` (may be null; it must outlive the filter) and read anew
  // at every record. An empty text clears the filter. The cursor does not move. Raises
  // as RecordCondition when the text does not parse.
  void set_filter_text(std::string_view text, expr::Scope* variables, std::source_location where = std::source_location::current());
  // The text of a filter set with set_filter_text, "" otherwise.
  std::string filter_text() const;

  // --- Indexes (opened together, numbered from 1; see AreaIndexes) ---
  // Opens these indexes with the table, closing those open before; index 1 controls (or
  // natural order when none is given); the cursor goes to the first record. Each one
  // that is missing, damaged or does not fit the table is rebuilt; the result tells, per
  // index, what its open found. `read_all` as for AreaIndexes.
  std::vector<IndexState> set_indexes(io::FileSystem& fs, const std::vector<IndexSpec>& specs,
                                      bool read_all = false, std::source_location where = std::source_location::current());
  // Flushes and closes the open indexes; natural order controls.
  void close_indexes(std::source_location where = std::source_location::current());
  std::size_t index_count() const;
  // Chooses the controlling index: 0 natural order, 1 to index_count(). The cursor stays
  // on its record. Raises a Database error for another n.
  void set_controlling(std::size_t n, std::source_location where = std::source_location::current());
  std::size_t controlling() const { return controlling_; }
  // SEEK with soft seek off: stands on the first record in the controlling order whose
  // key begins with `text` and that the filter passes, and returns true; when there is
  // none, stands at EOF and returns false. Raises a Database error in natural order.
  bool seek(std::string_view text, std::source_location where = std::source_location::current());
  // LOCATE FOR: from the first record in the controlling order, the first one the filter
  // passes that satisfies `condition` (parsed as for set_filter_text); true when found,
  // else at EOF. The condition is kept for continue_locate.
  bool locate(std::string_view condition, expr::Scope* variables, std::source_location where = std::source_location::current());
  // CONTINUE: the next such record after the current one; false (at EOF) when there is
  // none. Raises a Database error when no locate ran since the table was opened.
  bool continue_locate(std::source_location where = std::source_location::current());
  // The key of the current record in index n (1 to index_count()); valid until the next
  // call.
  std::string_view key(std::size_t n) const;
  // Whether the last seek, locate or continue found a record.
  bool found() const { return found_; }
  // Observers are not owned; each is told of every change until removed or the table closes.
  void add_observer(RecordObserver* observer);
  void remove_observer(RecordObserver* observer);

  // --- The fields of the current record ---
  std::size_t field_count() const { return table().fields().size(); }
  const Field& field(std::size_t i) const { return table().fields().at(i); }
  // FIELDNAME(n): the name of field n counted from 1, "" when there is no such field.
  std::string field_name(std::size_t n) const;
  // Index of the field named `name` (any case), -1 when there is none.
  int field_index(std::string_view name) const { return table().field_index(name); }
  // Stored bytes of field i of the current record: no copy, valid until the cursor
  // moves or the record changes.
  std::string_view raw(std::size_t i) const {
    const Field& f = field(i);
    return current().substr(f.offset, f.width);
  }
  // Field i as text: C blank-padded as stored, N as stored, D as YYYYMMDD, L "T" or "F",
  // M the memo's text.
  std::string text(std::size_t i) const;
  // Logical field i; false when blank.
  bool logical(std::size_t i) const;
  bool deleted() const { return current()[0] == '*'; }
  // The whole current record, deletion flag first.
  std::string_view record() const { return current(); }

  // --- Changes (each reaches the file, then the observers) ---
  // Appends a blank record (a logical field reads false) and stands on it.
  void append_blank(std::source_location where = std::source_location::current());
  // Appends whole records built by the caller (a multiple of the record length) in one
  // write; stands on the last one.
  void append_records(std::string_view records, std::source_location where = std::source_location::current());
  // Replaces field i of the current record (see store_field_text); at EOF nothing happens.
  void replace(std::size_t i, std::string_view text, std::source_location where = std::source_location::current());
  void replace_number(std::size_t i, double value, std::source_location where = std::source_location::current());
  // Sets or clears the deletion mark of the current record; at EOF nothing happens.
  void delete_record(std::source_location where = std::source_location::current()) { set_deleted(true, where); }
  void recall(std::source_location where = std::source_location::current()) { set_deleted(false, where); }
  // Replaces field i in every record in file order, whatever the order and filter:
  // `value` gets the stored bytes and returns the new text. Stays on the same record.
  void replace_all(std::size_t i, const std::function<std::string(std::string_view)>& value,
                   std::source_location where = std::source_location::current());
  // Removes the records marked deleted (the rest keep their file order) and goes top.
  void pack(std::source_location where = std::source_location::current());

 private:
  void load(RecNo rec);
  [[noreturn]] void no_table() const;
  // The current record's bytes: a view into the table's read window (no copy per
  // record), looked up again when the window moved under it.
  std::string_view current() const {
    if (!eof_ && table_ && view_generation_ != table_->window_generation()) reload_view();
    return view_;
  }
  void reload_view() const;
  void change_current(const std::function<void(char* record)>& edit);
  void stand_at_eof();
  // After a search from one end: stands on found, or at EOF with BOF when it is 0.
  void settle(RecNo found);
  bool passes() const { return !filter_ || filter_(*this); }
  // Moves the order one step (forward or back) to the next record the filter passes,
  // loading it; 0 when there is none.
  RecNo step(bool forward);
  RecNo first_passing();
  RecNo last_passing();
  void set_deleted(bool deleted, std::source_location where);
  // From the current record on: the first the locate condition accepts.
  bool locate_from_here();
  // After the current record: the next one the filter passes and the locate condition
  // accepts; at EOF when there is none.
  bool next_located();
  // Puts `condition` in `slot` (the filter's or the locate's), kept current by the record
  // changes; drop takes it away again.
  void watch(std::unique_ptr<ExpressionFilter>& slot, std::unique_ptr<ExpressionFilter> condition);
  void drop(std::unique_ptr<ExpressionFilter>& slot);
  // Runs op as one operation called from `where` (see ErrorCallout::run).
  template <class Op>
  bool reported(std::source_location where, Op&& op) {
    return run_reported(callout_, where, std::forward<Op>(op));
  }

  char letter_;
  bool passes_in_place_ = false;
  ErrorCallout* callout_;
  std::unique_ptr<TableFile> table_;
  std::unique_ptr<NaturalOrder> natural_;
  // Declared after the table: destroyed before it, as they read it.
  std::unique_ptr<AreaIndexes> indexes_;
  std::size_t controlling_ = 0;
  std::unique_ptr<ExpressionFilter> expression_filter_;
  std::unique_ptr<ExpressionFilter> locate_;
  bool found_ = false;
  RecordOrder* order_ = nullptr;
  RecordFilter filter_;
  std::vector<RecordObserver*> observers_;
  RecNo recno_ = 0;
  bool bof_ = false;
  bool eof_ = false;
  mutable std::string_view view_;
  // kViewUnread: view_ is not yet read for recno_ (no window ever has that generation).
  static constexpr std::uint64_t kViewUnread = ~std::uint64_t{0};
  mutable std::uint64_t view_generation_ = 0;
  std::string blank_;
  std::string record_;
  std::string old_record_;
};

}  // namespace kelv::rt
