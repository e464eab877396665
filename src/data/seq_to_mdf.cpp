// SEQ_TO_MDF: a new frequency table from a sequential file.
#include "context/attempt.hpp"
#include "data/conversion_steps.hpp"
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_table.hpp"
#include "data/table_name.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/table/text_transfer.hpp"

namespace kelv::data {

namespace {

// The table is made under this name beside OUTFILE and renamed over it once complete,
// so a failed import leaves the old OUTFILE as it was.
std::string part_name(const std::string& outfile) { return outfile.substr(0, outfile.find('.')) + ".$$$"; }

// Fills the new table at `part` from INFILE; false when the handlers abandoned a step.
bool import_into(ctx::App& app, const ConversionFiles& files, const std::string& part) {
  rt::WorkArea& area = app.areas.current();
  area.open(app.fs, host(app, part));
  if (!area.is_open()) return false;
  const bool filled = ctx::attempt(app, [&] {
    rt::append_from_delimited(area, sequential_fields(area), app.fs, host(app, files.infile));
    area.go_top();
    stamp_version(area);
  });
  area.close();
  return filled;
}

// What was written reaches the disk before the rename makes it the table.
void sync_file(ctx::App& app, const std::string& part) {
  app.fs.open(host(app, part), rt::io::OpenMode::ReadWrite)->sync();
}

// A new table may not take the name of the open one, which would stay open on the old
// file, nor a name DOS or the program's working files forbid, nor be made through a
// working file that is the open table.
std::string refused_outfile(ctx::App& app, const std::string& outfile) {
  if (names_open_table(app, outfile)) return rt::dos_upper(outfile) + " Is The Database In Use";
  const std::string why = refused_table_name(outfile.substr(0, outfile.rfind('.')));
  return why.empty() ? working_file_in_use(app) : why;
}

}  // namespace

void SEQ_TO_MDF(ctx::App& app, ConversionFiles& files) {
  if (!ask_conversion_files(app, files, {8, ".TXT"}, {7, ".MDF", refused_outfile})) return;
  show_converting(app, files);

  const std::string part = part_name(files.outfile);
  try {
    MAKETEMP(app, part);
    const bool whole = app.files.file_exists(part) && import_into(app, files, part) &&
                       ctx::attempt(app, [&] {
                         sync_file(app, part);
                         app.fs.rename(host(app, part), host(app, files.outfile));
                       });
    if (!whole) app.files.erase(part);
  } catch (...) {
    app.areas.current().close();
    app.files.erase(part);
    throw;
  }
}

}  // namespace kelv::data
