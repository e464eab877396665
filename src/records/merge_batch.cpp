/*
 * Builds a second table file that holds the old records followed by the added ones, then swaps it
 * in. Records gather in pending_ and go to the file in blocks; the record added last stays in
 * pending_ so that set() can still fill it. Callers add() a record, set() its fields, and end with
 * commit(); a batch destroyed before that is discarded.
 */
#include "records/merge_batch.hpp"

#include <algorithm>

#include "data/frequency_file.hpp"
#include "tables/frequency_layout.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/field_value.hpp"

namespace kelv::records {

namespace {

constexpr const char* kNew = ".$$$";          // beside each file it replaces
constexpr std::size_t kRecordsPerWrite = 4096;

std::vector<rt::FieldSpec> specs_of(const std::vector<rt::Field>& fields) {
  std::vector<rt::FieldSpec> specs;
  specs.reserve(fields.size());
  for (const rt::Field& f : fields) specs.push_back({f.name, f.type, f.width, f.decimals});
  return specs;
}

}  // namespace

MergeBatch::MergeBatch(ctx::App& app) : app_(app) {
  rt::WorkArea& area = app.areas.area('A');
  rt::TableFile& table = area.table();
  table_path_ = table.path();
  for (const std::string& name : app.g.s_index) index_paths_.push_back(data::host(app, name));
  // The destructor does not run for a constructor that throws, so the new file must be removed
  // here before the error goes on.
  try {
    fresh_ = rt::TableFile::create(app.fs, table_path_ + kNew, specs_of(table.fields()));
    for (rt::RecNo rec = 1; rec <= table.record_count(); ++rec) {
      pending_.append(table.record(rec));
      // With records of 200 bytes, for example, a block is written at 4096 * 200 = 819200 bytes.
      if (pending_.size() >= kRecordsPerWrite * table.record_length()) flush();
    }
  } catch (...) {
    discard();
    throw;
  }
}

MergeBatch::~MergeBatch() {
  if (!committed_) discard();
}

void MergeBatch::discard() {
  // Best effort: nothing of the batch may stay behind, and no error may leave here.
  fresh_.reset();
  try {
    if (app_.fs.exists(table_path_ + kNew)) app_.fs.remove(table_path_ + kNew);
    for (const std::string& path : index_paths_)
      if (app_.fs.exists(path + kNew)) app_.fs.remove(path + kNew);
    for (const std::string& name : made_) app_.files.erase(name);
  } catch (...) {
  }
}

void MergeBatch::flush() {
  if (pending_.empty()) return;
  fresh_->append(pending_);
  pending_.clear();
}

void MergeBatch::add() {
  // Flushing before the blank record is appended, not after, keeps that record in pending_, where
  // set() looks for it.
  if (pending_.size() >= kRecordsPerWrite * fresh_->record_length()) flush();
  pending_ += fresh_->blank_record();
}

int MergeBatch::field(std::string_view name) const { return fresh_->field_index(name); }

void MergeBatch::set(std::string_view name, std::string_view text) { set(field(name), text); }

void MergeBatch::set(int i, std::string_view text) {
  if (i < 0 || pending_.empty()) return;
  // The last record starts one record length before the end of pending_: with 3 records of 200
  // bytes, at byte 400.
  char* record = pending_.data() + pending_.size() - fresh_->record_length();
  const rt::Field& field = fresh_->fields()[std::size_t(i)];
  // An empty view may carry no bytes at all, which the store must not copy from.
  if (text.empty()) std::fill_n(record + field.offset, field.width, ' ');
  else rt::store_field_text(field, text, record);
}

void MergeBatch::commit() {
  flush();
  std::vector<rt::IndexSpec> specs;
  // Index i is built on kIndexKeys[i], so s_index must list its files in the order of the keys.
  for (std::size_t i = 0; i < index_paths_.size(); ++i)
    specs.push_back({index_paths_[i] + kNew, std::string(data::kIndexKeys[i])});
  rt::AreaIndexes::rebuild(app_.fs, *fresh_, specs);
  fresh_.reset();

  // What was written reaches the disk before the renames make it the table.
  app_.fs.open(table_path_ + kNew, rt::io::OpenMode::ReadWrite)->sync();
  for (const std::string& path : index_paths_) app_.fs.open(path + kNew, rt::io::OpenMode::ReadWrite)->sync();

  rt::WorkArea& area = app_.areas.area('A');
  // The area is closed before the renames, so its filter text is read first, to be set again on
  // the reopened table.
  const std::string filter = area.filter_text();
  area.close();
  app_.fs.rename(table_path_ + kNew, table_path_);
  for (const std::string& path : index_paths_) app_.fs.rename(path + kNew, path);
  committed_ = true;

  area.open(app_.fs, table_path_);
  // The same specs serve twice: first with the .$$$ names for the build, now with the final names.
  for (std::size_t i = 0; i < specs.size(); ++i) specs[i].path = index_paths_[i];
  area.set_indexes(app_.fs, specs);
  if (!filter.empty()) area.set_filter_text(filter, &app_.vars);
  area.go_top();
}

}  // namespace kelv::records
