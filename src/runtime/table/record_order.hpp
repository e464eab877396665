#pragma once
// The two seams between a work area and what drives or follows it: the order its cursor
// moves in (natural order here; an index order in runtime/index), and the observers told
// of every change to the table's records (open indexes, filter bitmaps).

#include <cstdint>
#include <functional>
#include <string_view>

namespace kelv::rt {

// 1-based record number; 0 means "no record" (before the first or past the last).
using RecNo = std::uint32_t;

// A stateful walk over record numbers. The order holds a position; the work area asks
// it to move and loads the record it lands on. Records marked deleted are not skipped
// here (the table services show them, as the Parts rely on).
class RecordOrder {
 public:
  virtual ~RecordOrder() = default;
  virtual RecNo first() = 0;  // 0 when the table has no record
  virtual RecNo last() = 0;
  virtual RecNo next() = 0;   // from the held position; 0 past the end
  virtual RecNo prev() = 0;   // 0 before the start
  // Puts the held position on record rec (after a go to, an append or a replace that
  // moved the record's key). rec is an existing record.
  virtual void position_at(RecNo rec) = 0;
  // Moves on like next() (back like prev() when !forward) past every record `wanted`
  // turns down; the first it accepts, 0 past the end. An order may skip faster than
  // one move at a time.
  virtual RecNo next_where(bool forward, const std::function<bool(RecNo)>& wanted) {
    for (;;) {
      const RecNo rec = forward ? next() : prev();
      if (rec == 0 || wanted(rec)) return rec;
    }
  }
};

// Told of every change to a table's records, after the change reached the file.
// `record` is the whole record as stored, deletion flag byte first.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  virtual void appended(RecNo rec, std::string_view record) = 0;
  virtual void replaced(RecNo rec, std::string_view old_record, std::string_view new_record) = 0;
  // The deletion mark was set or cleared (the record's data did not change).
  virtual void deletion_changed(RecNo rec, bool deleted) = 0;
  // The whole table changed under the observer (pack, zap): rebuild or drop.
  virtual void reset() = 0;
};

}  // namespace kelv::rt
