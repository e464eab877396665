#pragma once
// A frequency record as the exchange formats carry it (trimmed texts, code page 437),
// read from a frequency table one at a time and written into a new one; and the
// warnings an exchange tells the user ("line 12: ...").
//
// What the other programs know beyond our fields (channel_settings.hpp) and their
// comment travel as the record's note. A new table keeps the note in DOORCOMM when it
// fits there; otherwise its settings stay in DOORCOMM and its text goes whole into a
// new comment file beside the table (named as the comment screen names them), or, when
// even the settings do not fit, the whole note does.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tables/channel_settings.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::data {

struct ExchangedRecord {
  std::string agency, frequency, callsign, city, county, state, group, position, tones;
  Note note;
};

// Warnings as they arise: told at once (kelvtool's stderr) or kept (tests). Texts are
// UTF-8.
class ExchangeWarnings {
 public:
  using Tell = std::function<void(const std::string&)>;
  ExchangeWarnings() = default;
  explicit ExchangeWarnings(Tell tell) : tell_(std::move(tell)) {}
  void add(std::string warning);
  std::size_t size() const { return kept_.size(); }
  const std::string& operator[](std::size_t i) const { return kept_[i]; }

 private:
  Tell tell_;
  std::vector<std::string> kept_;
};

struct ExportedRecord {
  rt::RecNo rec;
  ExchangedRecord fields;
  std::int64_t hz;
  std::string_view bytes;  // the record as stored, while it is handed on
};

// Reads records of the table in `area` for an export.
class ExportSource {
 public:
  // `only`, when given, names the fields an export reads (FREQUENCY always): the others
  // stay empty, which spares most of the work of a record.
  ExportSource(rt::WorkArea& area, rt::io::FileSystem& fs, ExchangeWarnings& warnings,
               std::initializer_list<std::string_view> only = {});
  // Record `rec` when an export writes it, for exports in another order or a pass that
  // looks ahead (`warn` false: nothing told).
  std::optional<ExportedRecord> record(rt::RecNo rec, bool warn = true);
  // The same into `out`, whose strings are reused; false when the export leaves it out.
  bool read(rt::RecNo rec, ExportedRecord& out, bool warn = true);
  // Whether an export writes the record of these bytes: a cheap look, nothing warned.
  bool writes(std::string_view record) const;
  // GROUP and the further tags of the settings of each record an export writes, nothing
  // warned; the rest of a record is read only when it has settings. The records are
  // shared among the cores in consecutive parts (numbers below places()), each part's
  // in record order, the parts at once.
  void for_each_tags(const std::function<void(std::size_t part, const std::string& group,
                                              const std::vector<std::string>& tags)>& each);
  // POSITION of the record of these bytes, trimmed.
  std::string_view position(std::string_view record) const;
  rt::WorkArea& area() { return area_; }

  // Where a record formatted at once goes: its place's text and warnings, and the first
  // record of the range the place holds.
  struct Place {
    std::size_t number;
    rt::RecNo range_first;
    std::string& text;
    ExchangeWarnings& warnings;
  };
  using Format = std::function<void(const Place& place, const ExportedRecord& record)>;
  // How many places a format of write_at_once may be given (numbers 0 to places() - 1).
  std::size_t places() const;
  // The records an export writes, in record order: those not deleted whose frequency is
  // a number of MHz. Another record with a frequency or an agency is left out with a
  // warning. They are formatted on every core: format appends each record's
  // text to its place, the records of a range in record order, ranges at once, so it may
  // touch only what belongs to its place. The texts go to hand_on in record order, the
  // warnings told in record order.
  void write_at_once(const Format& format, const std::function<void(std::string_view text)>& hand_on);

 private:
  std::string comment_file_text(std::string_view name);
  bool read_bytes(rt::RecNo rec, std::string_view bytes, ExportedRecord& out, ExchangeWarnings* warnings);

  rt::WorkArea& area_;
  rt::io::FileSystem& fs_;
  ExchangeWarnings& warnings_;
  std::string folder_;
  std::vector<rt::Field> fields_;
  std::vector<bool> read_;  // by slot
  std::mutex comment_files_;  // formats at once read them in turn
};

class NewFrequencyTable;

// Records made ready for a new frequency table, on any thread: their bytes, the comment
// files their notes want and the warnings they gave, in the order they came. The table
// takes them in that order (NewFrequencyTable::add), as if each had been added alone.
class NewRecords {
 public:
  explicit NewRecords(const NewFrequencyTable& table);
  NewRecords(const NewRecords&) = delete;
  NewRecords& operator=(const NewRecords&) = delete;
  // `where` names the record's source in warnings ("line 12", "bookmark 3").
  void add(const ExchangedRecord& record, std::string_view where);
  void add(const ExchangedRecord& record, int line);
  // Warnings of the records to come, told in their place among them.
  ExchangeWarnings& warnings() { return warnings_; }
  std::size_t size() const { return bytes_.size() / blank_.size(); }
  void clear();

 private:
  friend class NewFrequencyTable;
  void add_named(const ExchangedRecord& record, const std::function<std::string()>& where);

  const std::vector<rt::Field>& fields_;
  std::string blank_;
  std::string bytes_;
  struct Comment {
    std::size_t record;  // in this batch
    std::string text;
  };
  std::vector<Comment> comments_;
  struct Told {
    std::size_t records_before;
    std::string text;
  };
  std::vector<Told> told_;
  ExchangeWarnings warnings_;
};

// Builds a new frequency table at `path` (VERSION "3.50"; the placeholder when no record
// comes) from the records `fill` adds, through the one replacing write, so a failure
// leaves the old file or none. Refuses a `path` that exists unless `replace`. A text
// longer than its field is cut, with a warning naming the record's source line. Comment
// files are written as temporaries named after the table ("RA071837.CMT.RADIO.MDF.$$$")
// and take their names once the records are on the disk, just before the table takes
// its own; a failure removes those made.
class NewFrequencyTable {
 public:
  static void build(rt::io::FileSystem& fs, const std::string& path, bool replace, ExchangeWarnings& warnings,
                    const std::function<void(NewFrequencyTable&)>& fill);
  // `where` names the record's source in warnings ("line 12", "bookmark 3").
  void add(const ExchangedRecord& record, std::string_view where);
  void add(const ExchangedRecord& record, int line);
  // Records made elsewhere, after those added so far; leaves `records` empty.
  void add(NewRecords& records);

 private:
  friend class NewRecords;
  NewFrequencyTable(rt::io::FileSystem& fs, const std::string& path, rt::WorkArea& area, ExchangeWarnings& warnings,
                    std::vector<std::string>& comment_files);
  void flush();
  // Makes the comment files `records` want and tells their warnings, in order.
  void settle(NewRecords& records);
  std::string new_comment_file(const std::string& text);

  rt::io::FileSystem& fs_;
  std::string folder_, table_name_, name_prefix_;
  rt::WorkArea& area_;
  ExchangeWarnings& warnings_;
  std::vector<rt::Field> fields_;
  std::string blank_;
  std::unique_ptr<NewRecords> batch_;        // of add(record)
  std::vector<std::string>& comment_files_;  // made so far
  std::vector<std::string> taken_names_;     // upper case, sorted; read when first needed
  bool names_read_ = false;
  int second_ = -1;  // of the day, for the next comment file name
};

}  // namespace kelv::data
