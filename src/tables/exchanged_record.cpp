/*
 * Carries records both ways between the frequency table and the exchange formats' records. On
 * export, ExportSource cuts a record's bytes into trimmed texts, joins the note with its comment
 * file and works out the Hz, one record at a time or on several cores. On import, NewRecords turns
 * texts into table bytes and queues long notes and warnings by record number. NewFrequencyTable
 * then settles that queue, which names the comment files and tells the warnings, before the bytes
 * are appended. NewFrequencyTable::build wraps an import so that a failure removes the comment
 * files made on the way.
 */
#include "tables/exchanged_record.hpp"

#include <algorithm>
#include <ctime>

#include "tables/exchange_frequency.hpp"
#include "tables/frequency_layout.hpp"
#include "tables/frequency_table.hpp"
#include "runtime/error/error.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/io/temporary_file.hpp"
#include "tables/exchange_text.hpp"
#include "runtime/table/field_value.hpp"
#include "runtime/table/rounds_in_order.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

struct Slot {
  const char* field;
  std::string ExchangedRecord::*member;
};

// The order is fixed: FREQUENCY at 1, GROUP at 6 and POSITION at 7 are read by number further
// down.
constexpr Slot kSlots[] = {
    {"AGENCY_NAM", &ExchangedRecord::agency}, {"FREQUENCY", &ExchangedRecord::frequency},
    {"CALLSIGN", &ExchangedRecord::callsign}, {"CITY", &ExchangedRecord::city},
    {"COUNTY", &ExchangedRecord::county},     {"STATE", &ExchangedRecord::state},
    {"GROUP", &ExchangedRecord::group},       {"POSITION", &ExchangedRecord::position},
    {"TONES", &ExchangedRecord::tones},
};
constexpr std::size_t kSlotCount = std::size(kSlots);
// Field positions after the slots.
constexpr std::size_t kDoorComm = kSlotCount, kComments = kSlotCount + 1, kVersion = kSlotCount + 2;

// A comment file longer than this is read only so far, as the comment screen does.
constexpr std::size_t kLongestComment = 65500;
constexpr std::size_t kSecondsPerDay = 24 * 60 * 60;
constexpr rt::RecNo kRecordsPerRange = 4096;  // a range's text stays near half a MB

// Same order as kSlots, then the three extra fields, so that kDoorComm, kComments and kVersion (9,
// 10 and 11) index the result.
std::vector<rt::Field> exchange_fields(const rt::WorkArea& area) {
  std::vector<rt::Field> out;
  for (const Slot& s : kSlots) out.push_back(area.field(frequency_field(area, s.field)));
  for (const char* name : {"DOORCOMM", "COMMENTS", "VERSION"}) out.push_back(area.field(frequency_field(area, name)));
  return out;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string in_folder(const std::string& folder, std::string_view name) {
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

std::string_view field_bytes(std::string_view record, const rt::Field& f) { return record.substr(f.offset, f.width); }

// A comment as one line: the comment screen's line breaks (hard and soft) become blanks.
std::string one_line(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\x8D') {
      // A run of breaks leaves one blank, and none at the start or after a blank: "a\r\n\r\nb"
      // becomes "a b".
      if (!out.empty() && out.back() != ' ') out += ' ';
      while (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) ++i;
    } else {
      out += c;
    }
  }
  return rt::alltrim(out);
}

// The comment file a comment temporary (comment_temporary) is for: its name without the
// table's.
std::string comment_name_of(const std::string& temporary) {
  // The search starts at the last slash, so a folder with ".CMT." in its name is not cut there.
  // "d/FR123456.CMT.freq.dbf" gives "d/FR123456.CMT". The name must hold ".CMT.".
  const std::string plain = rt::io::without_temporary_suffix(temporary);
  const std::size_t slash = plain.find_last_of('/');
  const std::size_t cmt = plain.find(".CMT.", slash == std::string::npos ? 0 : slash);
  return plain.substr(0, cmt + 4);
}

int second_of_day_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

// With a listener the warning goes out at once and is not kept; without one it is collected.
void ExchangeWarnings::add(std::string warning) {
  if (tell_) tell_(warning);
  else kept_.push_back(std::move(warning));
}

ExportSource::ExportSource(rt::WorkArea& area, rt::io::FileSystem& fs, ExchangeWarnings& warnings,
                           std::initializer_list<std::string_view> only)
    : area_(area), fs_(fs), warnings_(warnings), folder_(folder_of(area.table().path())),
      fields_(exchange_fields(area)), read_(kSlotCount, only.size() == 0) {
  for (std::size_t i = 0; i < kSlotCount; ++i)
    for (const std::string_view name : only) read_[i] = read_[i] || name == kSlots[i].field;
  // Read whatever the caller asked for: without its Hz, read_bytes refuses the record.
  read_[1] = true;  // FREQUENCY
}

std::string ExportSource::comment_file_text(std::string_view name) {
  // A name, never a path: a table from elsewhere must not make an export read any file.
  if (name.find_first_of("/\\:") != std::string_view::npos || name.starts_with('.')) return {};
  // The name as the record has it first, then in capitals, for file systems that tell the two
  // apart.
  for (const std::string& candidate : {std::string(name), rt::dos_upper(name)}) {
    const std::string path = in_folder(folder_, candidate);
    if (!fs_.exists(path) || fs_.is_directory(path)) continue;
    auto file = fs_.open(path, rt::io::OpenMode::Read);
    std::string text(std::min<std::uint64_t>(file->size(), kLongestComment), '\0');
    // Cut to what was really read, which may be less than asked for.
    text.resize(file->read_at(0, text.data(), text.size()));
    // The DOS end-of-file mark, which new_comment_file writes too, is no part of the text.
    if (text.ends_with('\x1A')) text.pop_back();
    return one_line(text);
  }
  return {};
}

std::optional<ExportedRecord> ExportSource::record(rt::RecNo rec, bool warn) {
  ExportedRecord out;
  if (!read(rec, out, warn)) return std::nullopt;
  return out;
}

bool ExportSource::read(rt::RecNo rec, ExportedRecord& out, bool warn) {
  return read_bytes(rec, area_.table().record(rec), out, warn ? &warnings_ : nullptr);
}

// Works on bytes from any source and may run on several threads at once, each with an `out` of its
// own. `out` is partly filled even when the result is false, so callers must go by the result.
bool ExportSource::read_bytes(rt::RecNo rec, std::string_view bytes, ExportedRecord& out,
                              ExchangeWarnings* warnings) {
  // A first byte of '*' marks a deleted record.
  if (bytes[0] == '*') return false;
  out.rec = rec;
  out.bytes = bytes;
  ExchangedRecord& r = out.fields;
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (read_[i]) r.*kSlots[i].member = rt::trim_view(field_bytes(bytes, fields_[i]));
  const std::string_view comments = rt::trim_view(field_bytes(bytes, fields_[kComments]));
  const std::string_view doorcomm = rt::trim_view(field_bytes(bytes, fields_[kDoorComm]));
  // Most notes hold no settings: no need to take them apart.
  if (doorcomm.starts_with('[')) {
    r.note = split_note(doorcomm);
  } else {
    // `out` is reused from record to record: settings left from the one before must not show up in
    // this one.
    if (!r.note.settings.empty()) r.note.settings = {};
    r.note.text = doorcomm;
  }
  if (!comments.empty()) {
    // write_at_once and for_each_tags come here from several threads; the lock lets one at a time
    // read a comment file.
    const std::lock_guard<std::mutex> one_at_a_time(comment_files_);
    Note in_file = split_note(comment_file_text(comments));
    // Settings in the record win; the file's count only when the record has none. The texts are
    // joined: "see" in the record and "tower 3" in the file give "see tower 3".
    if (r.note.settings.empty()) r.note.settings = std::move(in_file.settings);
    if (!in_file.text.empty()) r.note.text += (r.note.text.empty() ? "" : " ") + in_file.text;
  }
  const std::optional<std::int64_t> hz = hz_of_mhz_text(r.frequency);
  if (!hz) {
    // A record with neither agency nor frequency is passed over in silence.
    if (warnings && (!r.agency.empty() || !r.frequency.empty()))
      warnings->add("record " + std::to_string(rec) +
                    ": no frequency in MHz, left out: " + utf8_of_cp437(r.frequency));
    return false;
  }
  out.hz = *hz;
  return true;
}

// Must give the same number as the places write_at_once works with, whose numbers reach the format
// in Place.
std::size_t ExportSource::places() const { return rt::round_places(rt::pass_parts(area_.table().record_count())); }

// The first callback formats a range into the text and warnings of its place; the second passes
// both on and empties the place for its next range. Formatting threads therefore share neither
// warnings_ nor `hand_on`.
void ExportSource::write_at_once(const Format& format, const std::function<void(std::string_view)>& hand_on) {
  const rt::TableFile& table = area_.table();
  const std::size_t parts = rt::pass_parts(table.record_count());
  const std::size_t places = rt::round_places(parts);
  struct Kept {
    std::string text;
    std::vector<std::string> warnings;
    ExchangeWarnings warn;
    ExportedRecord record;  // its strings reused
    rt::RecNo range_first = 0;
  };
  std::vector<Kept> kept(places);
  for (Kept& k : kept) {
    // The listener holds a reference to its element, so `kept` must not grow or move after this
    // loop.
    k.warn = ExchangeWarnings([&k](const std::string& w) { k.warnings.push_back(w); });
    // A range's text is about the size of its records: grown from nothing on every core
    // at once, it was copied over and over, and the first range came late.
    k.text.reserve(std::size_t{kRecordsPerRange} * table.record_length());
  }
  rt::pass_in_rounds(
      table.stored_records(), parts, kRecordsPerRange,
      [&](std::size_t place, const rt::RecordChunk& chunk) {
        Kept& k = kept[place];
        // A range may arrive in several chunks; only the first sets its start. 0 means no chunk
        // yet, which is why the second callback puts it back.
        if (k.range_first == 0) k.range_first = chunk.first();
        ExportedRecord& r = k.record;
        const Place to{place, k.range_first, k.text, k.warn};
        for (rt::RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec)
          if (read_bytes(rec, chunk.record(rec), r, &k.warn)) format(to, r);
      },
      [&](std::size_t place, const rt::RecordRange&) {
        Kept& k = kept[place];
        for (std::string& w : k.warnings) warnings_.add(std::move(w));
        k.warnings.clear();
        hand_on(k.text);
        // Clearing keeps the memory, so the next range in this place need not grow its text again.
        k.text.clear();
        k.range_first = 0;
      });
}

// The same test read_bytes makes, without opening a comment file: not deleted, and a frequency
// above zero.
bool ExportSource::writes(std::string_view record) const {
  return record[0] != '*' && hz_of_mhz_text(field_bytes(record, fields_[1]));
}

std::string_view ExportSource::position(std::string_view record) const {
  return rt::trim_view(field_bytes(record, fields_[7]));
}

// Calls `each` from parallel parts, so whatever it gathers must be kept apart by `part`. Records
// that cannot hold settings take a short way that skips the full read.
void ExportSource::for_each_tags(
    const std::function<void(std::size_t part, const std::string&, const std::vector<std::string>&)>& each) {
  const rt::StoredRecords records = area_.table().stored_records();
  const std::size_t parts = rt::pass_parts(records.count());
  struct Kept {
    std::string group;
    ExportedRecord whole;
  };
  std::vector<Kept> kept(parts);
  const std::vector<std::string> none;
  rt::parallel_pass(records, rt::split_records(records.count(), parts), [&](std::size_t part, const rt::RecordChunk& chunk) {
    Kept& k = kept[part];
    for (rt::RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
      const std::string_view bytes = chunk.record(rec);
      if (bytes[0] == '*' || !hz_of_mhz_text(field_bytes(bytes, fields_[1]))) continue;
      // Settings stand in a DOORCOMM that starts with '[' or in a comment file; with neither there
      // can be no tags.
      const bool settings = rt::trim_view(field_bytes(bytes, fields_[kDoorComm])).starts_with('[') ||
                            !rt::trim_view(field_bytes(bytes, fields_[kComments])).empty();
      if (settings) {
        if (read_bytes(rec, bytes, k.whole, nullptr)) each(part, k.whole.fields.group, k.whole.fields.note.settings.tags);
        continue;
      }
      k.group = rt::trim_view(field_bytes(bytes, fields_[6]));
      each(part, k.group, none);
    }
  });
}

// A warning raised while a row is read is filed under the number of records held so far, which is
// the index its record will get. The listener holds `this`, so the object must stay where it is.
NewRecords::NewRecords(const NewFrequencyTable& table)
    : fields_(table.fields_), blank_(table.blank_),
      warnings_([this](const std::string& w) { told_.push_back({size(), w}); }) {}

void NewRecords::clear() {
  bytes_.clear();
  comments_.clear();
  told_.clear();
}

void NewRecords::add(const ExchangedRecord& r, std::string_view where) {
  add_named(r, [&] { return std::string(where); });
}

void NewRecords::add(const ExchangedRecord& r, int line) {
  add_named(r, [&] { return "line " + std::to_string(line); });
}

// `where` is a function so that the place is put into words only when a text is too long.
void NewRecords::add_named(const ExchangedRecord& r, const std::function<std::string()>& where) {
  // Each record starts as a copy of the blank one, which already carries the version. The pointer
  // taken next holds only until bytes_ grows again.
  bytes_.append(blank_);
  char* record = bytes_.data() + bytes_.size() - blank_.size();
  const std::size_t number = size() - 1;
  auto store = [&](std::size_t i, const std::string& text) {
    const rt::Field& f = fields_[i];
    if (text.size() > f.width) {
      // One string for each, made in place: a file of long names warns of every record.
      Told& told = told_.emplace_back(Told{number, where()});
      told.text += ": ";
      told.text += f.name;
      told.text += " cut to ";
      told.text += std::to_string(f.width);
      told.text += " characters: ";
      append_utf8_of_cp437(told.text, text);
    }
    rt::store_field_text(f, text, record);
  };
  for (std::size_t i = 0; i < kSlotCount; ++i) store(i, r.*kSlots[i].member);
  const std::string whole = note_text(r.note);
  const std::size_t room = fields_[kDoorComm].width;
  // Three cases. With room for 40: a note of 35 stays in DOORCOMM; settings of 15 with a text of
  // 60 leave the settings there and send the text to a comment file; settings of 50 send the whole
  // note to the file and leave DOORCOMM blank.
  if (whole.size() <= room) {
    store(kDoorComm, whole);
  } else {
    // The comment file is named when the table takes the record: names go in order.
    const std::string settings = settings_text(r.note.settings);
    const bool apart = settings.size() <= room;
    if (apart) store(kDoorComm, settings);
    comments_.push_back({number, apart ? note_text({{}, r.note.text}) : whole});
  }
}

NewFrequencyTable::NewFrequencyTable(rt::io::FileSystem& fs, const std::string& path, rt::WorkArea& area,
                                     ExchangeWarnings& warnings, std::vector<std::string>& comment_files)
    : fs_(fs), folder_(folder_of(path)), area_(area), warnings_(warnings), fields_(exchange_fields(area)),
      blank_(area.table().blank_record()), comment_files_(comment_files) {
  const std::size_t slash = path.find_last_of('/');
  table_name_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
  name_prefix_ = rt::dos_upper(std::string_view(table_name_).substr(0, 2));
  // Before batch_ is made, since it takes the blank record from here.
  rt::store_field_text(fields_[kVersion], kCurrentVersion, blank_.data());
  batch_ = std::make_unique<NewRecords>(*this);
}

void NewFrequencyTable::build(rt::io::FileSystem& fs, const std::string& path, bool replace,
                              ExchangeWarnings& warnings, const std::function<void(NewFrequencyTable&)>& fill) {
  if (!replace && fs.exists(path))
    rt::raise({.kind = rt::ErrorKind::Open, .description = "a file of that name exists", .operation = "CREATE",
               .values = {path}, .dos_error = 80});
  std::vector<std::string> comment_files;  // made so far, under their temporary names
  std::size_t named = 0;                   // of them, those that have their own names
  try {
    rt::io::build_replacing(fs, path, [&](const std::string& building) {
      {
        // The inner block ends the work area's life before the file is synced below.
        rt::WorkArea area('D');
        area.create(fs, building, frequency_fields());
        NewFrequencyTable table(fs, path, area, warnings, comment_files);
        fill(table);
        // The last batch must be in the table before the next step asks whether it is empty.
        table.flush();
        add_placeholder_if_empty(area);
        area.close();
      }
      if (comment_files.empty()) return;
      // The records reach the disk before the comment files take their names, the last
      // step before the table takes its own: a killed import leaves temporaries only.
      fs.open(building, rt::io::OpenMode::ReadWrite)->sync();
      // `named` moves on only after a rename succeeded, so the handler below knows which name each
      // file bears.
      for (; named < comment_files.size(); ++named)
        fs.rename(comment_files[named], comment_name_of(comment_files[named]));
    });
  } catch (...) {
    // If the second of three renames fails, `named` is 1: the first file is removed under its own
    // name, the other two under their temporary ones. This also covers a failure after all were
    // renamed.
    for (std::size_t i = 0; i < comment_files.size(); ++i) {
      const std::string made = i < named ? comment_name_of(comment_files[i])
                                         : comment_files[i];
      // A name is listed before its file is created, so there may be no file yet.
      if (fs.exists(made)) fs.remove(made);
    }
    throw;
  }
}

std::string NewFrequencyTable::new_comment_file(const std::string& text) {
  if (!names_read_) {
    // The folder is listed once, at the first comment file; names given out later are added to the
    // list. Capitals make the comparison blind to case, and sorting allows the binary search.
    for (const rt::io::DirEntry& e : fs_.list(folder_)) taken_names_.push_back(rt::dos_upper(e.name));
    std::sort(taken_names_.begin(), taken_names_.end());
    names_read_ = true;
    second_ = second_of_day_now();
  }
  // The comment screen's names: two letters of the table's name, the time as hhmmss; a
  // name taken gives way to the next second's.
  for (std::size_t tries = 0; tries < kSecondsPerDay; ++tries, second_ = (second_ + 1) % int(kSecondsPerDay)) {
    char time[16];
    // Second 45296 gives "123456", so a table "freq.dbf" gets "FR123456.CMT".
    std::snprintf(time, sizeof time, "%02d%02d%02d", second_ / 3600, second_ / 60 % 60, second_ % 60);
    std::string name = name_prefix_ + time + ".CMT";
    const auto at = std::lower_bound(taken_names_.begin(), taken_names_.end(), name);
    if (at != taken_names_.end() && *at == name) continue;
    // Inserted where the search ended, which keeps the list sorted. second_ stays as it is: the
    // next call finds this name taken and moves on one second.
    taken_names_.insert(at, name);
    // Under a temporary name that names the table, until the table is complete.
    const std::string temporary = rt::io::temporary_name(in_folder(folder_, name) + "." + table_name_);
    // Listed before it is created, so that build also removes a file whose writing failed.
    comment_files_.push_back(temporary);
    auto file = rt::io::create_temporary(fs_, temporary);
    const std::string bytes = text + "\x1A";
    file->write_at(0, bytes.data(), bytes.size());
    file->sync();
    // The final name, not the temporary one: it is what the record's COMMENTS field will hold.
    return name;
  }
  rt::raise({.kind = rt::ErrorKind::Misc, .description = "no comment file name is free", .operation = "IMPORT",
             .values = {folder_}});
}

void NewFrequencyTable::add(const ExchangedRecord& r, std::string_view where) {
  batch_->add(r, where);
  // Settled record by record, so warnings are told and comment files named as the records come;
  // only the bytes wait for a full batch.
  settle(*batch_);
  if (batch_->bytes_.size() >= 256 * 1024) flush();
}

void NewFrequencyTable::add(const ExchangedRecord& r, int line) {
  batch_->add(r, line);
  settle(*batch_);
  if (batch_->bytes_.size() >= 256 * 1024) flush();
}

// Merges two lists, both in ascending record order. With warnings at records 0 and 2 and a comment
// at record 1, it tells the first, names the file, then tells the second. If naming raises, the
// warnings up to that record have been told.
void NewFrequencyTable::settle(NewRecords& records) {
  std::size_t told = 0;
  auto tell_up_to = [&](std::size_t record) {
    for (; told < records.told_.size() && records.told_[told].records_before <= record; ++told)
      warnings_.add(std::move(records.told_[told].text));
  };
  const rt::Field& comments = fields_[kComments];
  for (const NewRecords::Comment& c : records.comments_) {
    tell_up_to(c.record);
    // Writes the name into the record's bytes in place, so this has to happen before they are
    // appended.
    rt::store_field_text(comments, new_comment_file(c.text), records.bytes_.data() + c.record * blank_.size());
  }
  tell_up_to(SIZE_MAX);
  // The bytes stay until they are appended, but batch_ is settled after each record: entries left
  // here would make their comment files again.
  records.comments_.clear();
  records.told_.clear();
}

void NewFrequencyTable::add(NewRecords& records) {
  // Records added singly came earlier and must stand before these in the table.
  flush();
  settle(records);
  if (!records.bytes_.empty()) area_.append_records(records.bytes_);
  records.clear();
}


// Appends the bytes as they stand: the add methods have already settled the batch.
void NewFrequencyTable::flush() {
  if (!batch_->bytes_.empty()) area_.append_records(batch_->bytes_);
  batch_->clear();
}

}  // namespace kelv::data
