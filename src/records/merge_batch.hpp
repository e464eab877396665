#pragma once
// Records added to the frequency table in work area A all together or not at all. The
// table with its old and new records and its six indexes are written as new files beside
// the old ones and renamed over them only once all are complete, so a failure part-way
// (a full disk, a damaged source record) leaves the table and its indexes as they were,
// and takes away the comment files made for the batch. Building the indexes once at the
// end costs far less than keeping six indexes current record by record.

#include <string>
#include <string_view>
#include <vector>

#include "context/app.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::records {

class MergeBatch {
 public:
  // Starts the new table with the records the table holds now.
  explicit MergeBatch(ctx::App& app);
  // Without commit(): removes the new files and the comment files noted.
  ~MergeBatch();
  MergeBatch(const MergeBatch&) = delete;
  MergeBatch& operator=(const MergeBatch&) = delete;

  // A new blank record at the end of the batch, to be filled with set().
  void add();
  // Field `name` of the record added last gets `text` (cut to the field's width);
  // nothing happens when the table has no such field.
  void set(std::string_view name, std::string_view text);
  // The same by the field's number (field()), for a caller that looks it up once.
  void set(int field, std::string_view text);
  // The number of field `name` in the new table; -1 when it has none.
  int field(std::string_view name) const;
  // A comment file (DOS name) made for the records of the batch.
  void made_file(const std::string& dos_name) { made_.push_back(dos_name); }

  // Puts the new table and its indexes in place of the old ones and opens them again
  // in work area A with the filter it had, standing on the first record in order 1.
  void commit();

 private:
  void flush();
  // Removes the new files and the comment files noted.
  void discard();

  ctx::App& app_;
  std::string table_path_;
  std::vector<std::string> index_paths_;
  std::unique_ptr<rt::TableFile> fresh_;
  std::string pending_;  // records not yet written to the new table
  std::vector<std::string> made_;
  bool committed_ = false;
};

}  // namespace kelv::records
