#include "runtime/table/work_area.hpp"

#include <algorithm>

#include "runtime/error/error.hpp"
#include "runtime/table/field_value.hpp"

namespace kelv::rt {

void WorkArea::open(io::FileSystem& fs, const std::string& path, bool writable) {
  close();
  table_ = TableFile::open(fs, path, writable);
  natural_ = std::make_unique<NaturalOrder>(*table_);
  order_ = natural_.get();
  go_top();
}

void WorkArea::create(io::FileSystem& fs, const std::string& path, const std::vector<FieldSpec>& fields) {
  close();
  TableFile::create(fs, path, fields);
  open(fs, path, true);
}

void WorkArea::close() {
  table_.reset();
  natural_.reset();
  order_ = nullptr;
  filter_ = nullptr;
  observers_.clear();
  recno_ = 0;
  bof_ = eof_ = false;
  view_ = {};
}

void WorkArea::no_table() const {
  raise({.kind = ErrorKind::Database, .description = "no table in use", .operation = "",
           .values = {std::string(1, letter_)}});
}

void WorkArea::load(RecNo rec) {
  view_ = table_->record(rec);
  view_generation_ = table_->window_generation();
  recno_ = rec;
  eof_ = false;
}

void WorkArea::reload_view() const {
  view_ = table_->record(recno_);
  view_generation_ = table_->window_generation();
}

void WorkArea::stand_at_eof() {
  blank_.assign(table_->record_length(), ' ');
  view_ = blank_;
  recno_ = table_->record_count() + 1;
  eof_ = true;
}

RecNo WorkArea::step(bool forward) {
  while (true) {
    const RecNo rec = forward ? order_->next() : order_->prev();
    if (rec == 0) return 0;
    load(rec);
    if (passes()) return rec;
  }
}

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

void WorkArea::settle(RecNo found) {
  bof_ = false;
  if (found == 0) {
    stand_at_eof();
    bof_ = true;
  }
}

void WorkArea::go_top() {
  table();
  settle(first_passing());
}

void WorkArea::go_bottom() {
  table();
  settle(last_passing());
}

void WorkArea::go_to(RecNo n) {
  TableFile& t = table();
  if (n < 1 || n > t.record_count())
    raise({.kind = ErrorKind::Database, .description = "record out of range", .operation = "GOTO",
           .values = {std::to_string(n)}});
  load(n);
  order_->position_at(n);
  bof_ = false;
}

void WorkArea::skip(long n) {
  table();
  if (n == 0) {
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
    --back;
  }
  for (long k = 0; k < back; ++k)
    if (step(false) == 0) {
      // Before the first: BOF, standing on the first record.
      if (first_passing() == 0) stand_at_eof();
      bof_ = true;
      return;
    }
}

void WorkArea::set_order(RecordOrder* order) {
  table();
  order_ = order ? order : natural_.get();
  if (!eof_ && recno_ >= 1) order_->position_at(recno_);
}

void WorkArea::add_observer(RecordObserver* observer) {
  table();
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void WorkArea::remove_observer(RecordObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

std::string WorkArea::field_name(std::size_t n) const {
  const auto& fields = table().fields();
  return n >= 1 && n <= fields.size() ? fields[n - 1].name : std::string();
}

std::string WorkArea::text(std::size_t i) const {
  const Field& f = field(i);
  switch (f.type) {
    case FieldType::Logical: return logical(i) ? "T" : "F";
    case FieldType::Memo: return eof_ ? std::string() : table_->read_memo(raw(i));
    default: return std::string(raw(i));
  }
}

bool WorkArea::logical(std::size_t i) const { return logical_value(raw(i)); }

void WorkArea::append_blank() { append_records(table().blank_record()); }

void WorkArea::append_records(std::string_view records) {
  TableFile& t = table();
  const RecNo first = t.append(records);
  const std::size_t len = t.record_length();
  for (std::size_t off = 0; off < records.size(); off += len) {
    const RecNo rec = first + static_cast<RecNo>(off / len);
    for (RecordObserver* o : observers_) o->appended(rec, records.substr(off, len));
  }
  const RecNo last = t.record_count();
  load(last);
  order_->position_at(last);
  bof_ = false;
}

void WorkArea::change_current(const std::function<void(char* record)>& edit) {
  record_.assign(current());
  old_record_ = record_;
  edit(record_.data());
  table_->write_record(recno_, record_);
  load(recno_);
}

void WorkArea::replace(std::size_t i, std::string_view text) {
  const Field& f = field(i);
  if (eof_) return;
  const std::string memo = f.type == FieldType::Memo ? table_->write_memo(text) : std::string();
  change_current([&](char* record) { store_field_text(f, f.type == FieldType::Memo ? memo : text, record); });
  for (RecordObserver* o : observers_) o->replaced(recno_, old_record_, record_);
  order_->position_at(recno_);
}

void WorkArea::replace_number(std::size_t i, double value) {
  const Field& f = field(i);
  if (eof_) return;
  change_current([&](char* record) { store_field_number(f, value, record); });
  for (RecordObserver* o : observers_) o->replaced(recno_, old_record_, record_);
  order_->position_at(recno_);
}

void WorkArea::set_deleted(bool deleted) {
  table();
  if (eof_) return;
  const char flag = deleted ? '*' : ' ';
  if (current()[0] == flag) return;
  change_current([&](char* record) { record[0] = flag; });
  for (RecordObserver* o : observers_) o->deletion_changed(recno_, deleted);
}

void WorkArea::replace_all(std::size_t i, const std::function<std::string(std::string_view)>& value) {
  const Field& f = field(i);
  TableFile& t = table();
  std::string before;
  auto change = [&](RecNo, char* record) {
    std::string_view bytes(record + f.offset, f.width);
    before.assign(bytes);
    store_field_text(f, value(bytes), record);
    return std::string_view(record + f.offset, f.width) != before;
  };
  TableFile::RecordWritten told;
  if (!observers_.empty())
    told = [this](RecNo rec, std::string_view old_record, std::string_view new_record) {
      for (RecordObserver* o : observers_) o->replaced(rec, old_record, new_record);
    };
  t.rewrite_all(change, told);
  if (!eof_ && recno_ >= 1) load(recno_);
}

void WorkArea::pack() {
  table().pack();
  for (RecordObserver* o : observers_) o->reset();
  go_top();
}

}  // namespace kelv::rt
