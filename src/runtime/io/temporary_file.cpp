/*
 * Names, creates and cleans up files that are written beside their target. Creation takes a lock,
 * which the sweep tests before it deletes, so the two functions meet only through the file itself.
 * The sweep works through a directory listing and passes over an entry whose check or removal
 * raises Error.
 */
#include "runtime/io/temporary_file.hpp"

#include <string_view>

#include "runtime/error/error.hpp"
#include "runtime/io/held_file.hpp"

namespace kelv::rt::io {
namespace {

// Changed this long ago at least: its writer is not between creating and locking it.
bool quiet_for_a_while(File& file) {
  const FileState s = file.state();
  // Unknown times count as quiet, which leaves the lock as the only guard.
  return !known(s) || s.taken_ns - s.modified_ns >= kSettledAfterNs;
}

}  // namespace

std::string temporary_name(const std::string& target) { return target + kTemporarySuffix; }

bool is_temporary_name(const std::string& path) {
  const std::string suffix = kTemporarySuffix;
  // The strict size test keeps a bare ".$$$" from counting, so stripping "a.$$$.$$$" ends at "a"
  // and never at an empty name.
  return path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string without_temporary_suffix(std::string path) {
  while (is_temporary_name(path)) path.resize(path.size() - std::string_view(kTemporarySuffix).size());
  return path;
}

std::unique_ptr<File> create_temporary(FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, OpenMode::Create);
  if (!file->try_lock()) raise_held_elsewhere(path);
  return file;
}

std::vector<std::string> remove_leftovers(FileSystem& fs, const std::string& dir,
                                          const std::function<bool(const std::string& name)>& belongs) {
  std::vector<std::string> removed;
  std::vector<DirEntry> entries;
  try {
    entries = fs.list(dir);
  } catch (const Error&) {
    return removed;
  }
  for (const DirEntry& e : entries) {
    // These tests need only the listing, so other files are never opened or locked.
    if (e.is_directory || !is_temporary_name(e.name) || (belongs && !belongs(e.name))) continue;
    const std::string path = dir + "/" + e.name;
    try {
      if (fs.kind(path) != FileKind::Regular) continue;
      auto file = fs.open(path, OpenMode::ReadWrite);
      // Removed while held here, so no writer can have taken it up in between.
      if (!file->try_lock() || !quiet_for_a_while(*file)) continue;
      fs.remove(path);
      removed.push_back(e.name);
    } catch (const Error&) {
    }
  }
  return removed;
}

}  // namespace kelv::rt::io
