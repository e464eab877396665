#include "tables/leftovers.hpp"

#include <map>

#include "runtime/fs/dos_name.hpp"
#include "runtime/io/held_file.hpp"
#include "runtime/io/temporary_file.hpp"

namespace kelv::data {

std::string table_of_temporary(const std::string& name) {
  std::string of = rt::io::without_temporary_suffix(rt::dos_upper(name));
  // An import's comment file: its own name, then its table's.
  if (const std::size_t comment = of.find(".CMT."); comment != std::string::npos) return of.substr(comment + 5);
  const std::size_t dot = of.find('.');
  if (dot == std::string::npos) return of + ".MDF";  // an import's new table
  const std::string stem = of.substr(0, dot);
  const std::string extension = of.substr(dot);
  if (extension == ".MDF") return of;
  // An index: the table's name up to its first "." and a letter A to F.
  if (extension == ".IDX" && stem.size() > 1 && stem.back() >= 'A' && stem.back() <= 'F')
    return stem.substr(0, stem.size() - 1) + ".MDF";
  return "";
}

void remove_leftovers(rt::io::FileSystem& fs, const std::string& dir, const std::string& table) {
  const std::string only = rt::dos_upper(table);
  // The host names of the folder's tables, by their DOS names.
  std::map<std::string, std::string> tables;
  try {
    for (const rt::io::DirEntry& e : fs.list(dir))
      if (!e.is_directory) tables[rt::dos_upper(e.name)] = dir + "/" + e.name;
  } catch (const rt::Error&) {
    return;
  }
  rt::io::remove_leftovers(fs, dir, [&](const std::string& name) {
    const std::string of = table_of_temporary(name);
    if (!only.empty() && of != only) return false;
    auto held = [&](const std::string& file) {
      const auto found = tables.find(file);
      return found != tables.end() && rt::io::held_now(fs, found->second);
    };
    // An import's comment files wait unheld: its new table, held, speaks for them.
    const bool comment = rt::io::without_temporary_suffix(rt::dos_upper(name)).find(".CMT.") != std::string::npos;
    return !held(of) && !(comment && held(rt::io::temporary_name(of)));
  });
}

}  // namespace kelv::data
