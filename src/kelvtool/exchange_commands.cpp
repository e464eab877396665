/*
 * Runs the import and export commands for other programs' formats. run_exchange_command picks a
 * converter by name, and export_with or import_with calls it through a function pointer, then
 * prints the collected warnings. Exports share one signature and imports another, so a new format
 * needs only its two functions and two lines.
 */
#include "exchange_commands.hpp"

#include <iostream>

#include "data/chirp_csv.hpp"
#include "data/gqrx_bookmarks.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::tool {

namespace {

using Export = void (*)(rt::WorkArea&, rt::io::FileSystem&, const std::string&, data::ExchangeWarnings&);
using Import = void (*)(rt::io::FileSystem&, const std::string&, const std::string&, data::ExchangeWarnings&);

// Warnings do not count as failure: the status is 0 however many there are.
int told(const data::ExchangeWarnings& warnings) {
  for (const std::string& w : warnings) std::cerr << "kelvtool: " << w << "\n";
  return 0;
}

int export_with(Export write, const std::string& table, const std::string& file) {
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  // Opened read-only, since an export has no need to change the table.
  area.open(fs, table, false);
  data::ExchangeWarnings warnings;
  write(area, fs, file, warnings);
  return told(warnings);
}

int import_with(Import read, const std::string& file, const std::string& table) {
  data::ExchangeWarnings warnings;
  read(rt::io::host_file_system(), file, table, warnings);
  return told(warnings);
}

}  // namespace

std::optional<int> run_exchange_command(const std::vector<std::string>& args) {
  // All four commands take exactly two operands; any other count gives nothing, and the caller
  // shows its usage.
  if (args.size() != 3) return std::nullopt;
  const std::string& command = args[0];
  // Operands are passed on as typed: the source comes first, so the table is args[1] for an export
  // and args[2] for an import.
  if (command == "chirp-export") return export_with(data::chirp_export, args[1], args[2]);
  if (command == "chirp-import") return import_with(data::chirp_import, args[1], args[2]);
  if (command == "gqrx-export") return export_with(data::gqrx_export, args[1], args[2]);
  if (command == "gqrx-import") return import_with(data::gqrx_import, args[1], args[2]);
  return std::nullopt;
}

}  // namespace kelv::tool
