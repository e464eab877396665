/*
 * Runs the export and import commands of three exchange formats through one table that pairs each
 * format's name with its writer and reader. The entry point matches the command word, then hands
 * the chosen function to a shared export or import routine. Those routines refuse bad paths with
 * status 1 before any data moves, and collect the warnings that the format code raises.
 */
#include "exchange_commands.hpp"

#include <iostream>

#include "tables/chirp_csv.hpp"
#include "tables/exchange_file.hpp"
#include "tables/frequency_layout.hpp"
#include "tables/frequency_table.hpp"
#include "tables/gqrx_bookmarks.hpp"
#include "tables/sdrpp_bookmarks.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/read_spread.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::tool {

namespace {

using Export = void (*)(rt::WorkArea&, rt::io::FileSystem&, const std::string&, data::ExchangeWarnings&);
using Import = void (*)(rt::io::FileSystem&, const std::string&, const std::string&, bool, data::ExchangeWarnings&,
                        rt::ReadSpread spread);

struct Format {
  const char* name;
  Export write;
  Import read;
};
constexpr Format kFormats[] = {{"chirp", data::chirp_export, data::chirp_import},
                               {"gqrx", data::gqrx_export, data::gqrx_import},
                               {"sdrpp", data::sdrpp_export, data::sdrpp_import}};

// Warnings on stderr, written in pieces: an import may warn of every line.
class StderrWarnings {
 public:
  ~StderrWarnings() { flush(); }
  // The sink keeps a pointer to this object, so the object must outlive it; both callers declare
  // it first, and the destructor then writes whatever is still below 65536 bytes.
  data::ExchangeWarnings sink() {
    return data::ExchangeWarnings([this](const std::string& w) {
      text_ += "kelvtool: ";
      text_ += w;
      text_ += '\n';
      if (text_.size() >= 1 << 16) flush();
    });
  }

 private:
  void flush() {
    std::cerr << text_ << std::flush;
    text_.clear();
  }
  std::string text_;
};

int refused(const std::string& why) {
  std::cerr << "kelvtool: " << why << "\n";
  return 1;
}

int export_with(Export write, const std::string& table, const std::string& file) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  if (fs.kind(table) == rt::io::FileKind::Missing) return refused("no such table: " + table);
  // Writing over the table being read would destroy it; "-" names no file, so it skips the
  // comparison.
  if (!data::is_standard_stream(file) && fs.same_file(table, file))
    return refused("the table and the file are one file: " + file);
  rt::WorkArea area('A');
  area.open(fs, table, false);
  // The results are dropped: the lookups are made so that a table without the frequency fields
  // fails before the writer starts.
  for (const rt::FieldSpec& f : data::frequency_fields()) data::frequency_field(area, f.name);
  StderrWarnings stderr_warnings;
  data::ExchangeWarnings warnings = stderr_warnings.sink();
  write(area, fs, file, warnings);
  return 0;
}

int import_with(Import read, const std::string& file, const std::string& table, bool force) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  if (!data::is_standard_stream(file)) {
    if (fs.kind(file) == rt::io::FileKind::Missing) return refused("no such file: " + file);
    if (fs.same_file(file, table)) return refused("the file and the table are one file: " + file);
  }
  // Tested for standard input too, since the target table is at risk whatever the source.
  if (fs.kind(table) != rt::io::FileKind::Missing && !force) return refused(table + " exists (--force replaces it)");
  StderrWarnings stderr_warnings;
  data::ExchangeWarnings warnings = stderr_warnings.sink();
  read(fs, file, table, force, warnings, 0);
  return 0;
}

}  // namespace

std::optional<int> run_exchange_command(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const bool force = args.size() == 4 && args[1] == "--force";
  if (args.size() != 3 && !force) return std::nullopt;
  // Counting from the end skips the option: with "gqrx-import --force x.csv T", a is args[2] and b
  // is args[3]; without it they are args[1] and args[2].
  const std::string& a = args[args.size() - 2];
  const std::string& b = args[args.size() - 1];
  for (const Format& f : kFormats) {
    // An export with --force matches neither branch, so it ends as no command.
    if (args[0] == std::string(f.name) + "-export" && !force) return export_with(f.write, a, b);
    if (args[0] == std::string(f.name) + "-import") return import_with(f.read, a, b, force);
  }
  return std::nullopt;
}

}  // namespace kelv::tool
