// APPRECS: Merge Another File, the records of another frequency file added to the table.
#include <vector>

#include "context/attempt.hpp"
#include "context/notices.hpp"
#include "context/services.hpp"
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "records/merge_batch.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

constexpr std::string_view kEndOfFile = "\x1A";
constexpr const char* kIncompatible = "Incompatible File Format";
constexpr const char* kPatience = "Please Be Patient... Prior Versions Take A While";

// The source formats, by the version of the source's first record.
enum class Format { Refused, V20, V300, V350 };

// Fields every format carries, and those only 3.50 sources bring in bulk.
constexpr const char* kCommonFields[] = {"agency_nam", "frequency", "callsign", "city",
                                         "county",     "state",     "position", "freq_num"};
constexpr const char* kCurrentOnly[] = {"group", "comments", "doorcomm"};

Format format_of(rt::WorkArea& source) {
  const int v = source.field_index("version");
  if (v < 0) return Format::Refused;
  std::string version;
  if (source.reccount() > 0) {
    source.go_to(1);
    version = source.text(std::size_t(v));
  }
  using rt::expr::compare_texts;
  if (rt::trim_view(version).empty() || compare_texts(version, "2.0") < 0) return Format::Refused;
  if (begins_with(version, "2.0")) return Format::V20;
  if (begins_with(version, "3.00") || begins_with(version, "3.30")) return Format::V300;
  if (compare_texts(version, "3.50") >= 0) return Format::V350;
  // Another version from 2.0 upward (2.5, 3.10): nothing of it can be converted.
  return Format::Refused;
}

// A field the merge carries: its number in the source and in the new table (-1: none).
// Looked up once, as a lookup by name for every field of every record was a fifth of
// a merge's time.
struct Carried {
  int from;
  int to;
};

Carried carried(rt::WorkArea& source, const MergeBatch& batch, const char* name) {
  return {source.field_index(name), batch.field(name)};
}

template <std::size_t N>
std::vector<Carried> carried(rt::WorkArea& source, const MergeBatch& batch, const char* const (&names)[N]) {
  std::vector<Carried> fields;
  for (const char* name : names) fields.push_back(carried(source, batch, name));
  return fields;
}

// The carried field of the source's current record as text; "" when it has none.
std::string source_text(rt::WorkArea& source, const Carried& field) {
  return field.from < 0 ? std::string() : source.text(std::size_t(field.from));
}

// A 3.00 or 3.30 record's comment text into a new comment file; its name, or "" when
// there is no comment. A file that cannot be written fails the merge.
std::string comment_file(ctx::App& app, MergeBatch& batch, std::string_view text) {
  const std::string_view comment = rt::trim_view(text);
  if (comment.empty()) return {};
  std::string name = data::GETNAME(app);
  const std::string path = app.g.drive + app.g.path + name;
  if (!app.files.memowrit(path, std::string(comment) + std::string(kEndOfFile)))
    rt::raise({.kind = rt::ErrorKind::Misc, .description = "comment file not written", .operation = "MEMOWRIT",
               .values = {path}, .dos_error = 39});
  batch.made_file(path);
  return name;
}

void add_records(ctx::App& app, rt::WorkArea& source, Format format) {
  MergeBatch batch(app);
  const std::vector<Carried> common = carried(source, batch, kCommonFields);
  const std::vector<Carried> current = carried(source, batch, kCurrentOnly);
  const Carried frequency = carried(source, batch, "frequency"), group = carried(source, batch, "group"),
                comments = carried(source, batch, "comments");
  const int version = batch.field("version");
  for (rt::RecNo rec = 1; rec <= source.reccount(); ++rec) {
    source.go_to(rec);
    batch.add();
    for (const Carried& field : common) batch.set(field.to, source_text(source, field));
    if (format == Format::V350) {
      for (const Carried& field : current) batch.set(field.to, source_text(source, field));
    } else if (format == Format::V300) {
      batch.set(frequency.to, rt::trim_view(source_text(source, frequency)));
      batch.set(group.to, source_text(source, group));
      batch.set(comments.to, comment_file(app, batch, source_text(source, comments)));
    }
    batch.set(version, "3.50");
  }
  batch.commit();
}

// APPFILE as typed: trimmed, upper case, the data drive before a leading backslash.
std::string normalised(const ctx::App& app, const std::string& typed) {
  std::string name = rt::dos_upper(rt::trim_view(typed));
  if (!name.empty() && name.front() == '\\') name = app.g.drive + name;
  return name;
}

void merge(ctx::App& app, const std::string& appfile, std::string& num_record) {
  ctx::Globals& g = app.g;
  rt::WorkArea& source = app.areas.select('C');
  source.open(app.fs, data::host(app, appfile), false);  // the source is never changed
  if (!source.is_open()) return;
  if (double(app.files.disk_space(g.drivenum.value_or(0))) < 250.0 * double(source.reccount())) {
    ctx::DISKFULL(app);
    return;
  }
  num_record = std::to_string(source.reccount());
  app.areas.select('A');
  const Format format = format_of(source);
  if (format == Format::Refused) {
    refuse(app);
    ctx::timed_notice(app, kIncompatible, 9, "q_hold", 3);
    return;
  }
  ctx::notice(app, "Adding " + num_record + " Records From " + appfile + " To " + g.inuse, 9, "q_hold");
  if (format != Format::V350) ctx::notice(app, kPatience, 13, "q_hold");
  ctx::attempt(app, [&] { add_records(app, source, format); });
  app.areas.area('A').go_top();
}

}  // namespace

void APPRECS(ctx::App& app) {
  ctx::Globals& g = app.g;
  std::string appfile(60, ' ');
  std::string num_record;
  const ctx::PrivateFrame privates(app.vars, {{"APPFILE", &appfile}, {"NUM_RECORD", &num_record}});
  app.screen.show_cursor(true);
  app.ui.WINDOW(9, 20, 11, 60, g.shadow, g.menucolor, "app_hold");
  app.screen.say(10, 23, "Append File : ");
  app.reader.get(10, 37, appfile, "@KS20", "APPFILE");
  app.reader.read("APPRECS");
  appfile = normalised(app, appfile);
  app.ui.WINDKILL(9, 20, 11, 60, "app_hold");
  app.screen.show_cursor(false);

  if (appfile.find(".DBF") == std::string::npos && appfile.find(".MDF") == std::string::npos) {
    app.sound.tone(2000, 3);
    ctx::timed_notice(app, kIncompatible, 9, "q_hold", 3);
    return;
  }
  if (!app.files.file_exists(appfile)) {
    ctx::timed_notice(app, "File Not Found", 9, "q_hold", 3);
    return;
  }
  // Its own records again would double the table.
  if (data::names_open_table(app, appfile)) {
    refuse(app);
    ctx::timed_notice(app, "Cannot Merge " + rt::dos_upper(g.inuse) + " Into Itself", 9, "q_hold", 3);
    return;
  }
  merge(app, appfile, num_record);
  app.areas.area('C').close();
  app.areas.select('A');
}

}  // namespace kelv::records
