// Writes the tables that come with the system into the program folder: the code table
// KELV35.001 with its index KELV35.002, and the help table HELP.DAT with HELP.DBT.
//   kelv_shipped_tables ASSETS_DIR OUTPUT_DIR
// The four files are made in a folder of their own and then renamed into place, so a
// failed run leaves the old ones whole.

#include <filesystem>
#include <iostream>

#include "runtime/error/error.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/work_area.hpp"
#include "shipped_sources.hpp"

namespace {

using namespace kelv;
namespace fs = std::filesystem;

void write_codes(const fs::path& folder, const std::string& source) {
  rt::WorkArea area('A');
  const std::string table = (folder / "KELV35.001").string();
  area.create(rt::io::host_file_system(), table,
              {{"CODE_NUM", rt::FieldType::Character, 10, 0}, {"USAGE", rt::FieldType::Character, 50, 0}});
  for (const auto& [code, usage] : tools::read_codes(source)) {
    area.append_blank();
    area.replace(0, code);
    area.replace(1, usage);
  }
  rt::AreaIndexes::rebuild(rt::io::host_file_system(), area.table(), {{(folder / "KELV35.002").string(), "code_num"}});
  area.close();
}

void write_help(const fs::path& folder, const std::string& source) {
  rt::WorkArea area('B');
  area.create(rt::io::host_file_system(), (folder / "HELP.DAT").string(),
              {{"HELP_TYPE", rt::FieldType::Character, 10, 0}, {"HELP_MEMO", rt::FieldType::Memo, 10, 0}});
  for (const auto& [key, text] : tools::read_help(source)) {
    area.append_blank();
    area.replace(0, key);
    area.replace(1, text);
  }
  area.close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kelv_shipped_tables ASSETS_DIR OUTPUT_DIR\n";
    return 2;
  }
  const fs::path assets = argv[1];
  const fs::path output = argv[2];
  const fs::path work = output / ".shipped_tables.new";
  try {
    fs::remove_all(work);
    fs::create_directories(work);
    write_codes(work, (assets / "codes.txt").string());
    write_help(work, (assets / "help.txt").string());
    for (const char* name : {"KELV35.001", "KELV35.002", "HELP.DAT", "HELP.DBT"})
      fs::rename(work / name, output / name);
    fs::remove_all(work);
  } catch (const std::exception& e) {
    std::cerr << "kelv_shipped_tables: " << e.what() << "\n";
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 1;
  }
  return 0;
}
