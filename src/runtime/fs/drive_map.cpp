/*
 * Turns a drive list into a table of 26 optional folders, indexed by letter, and answers lookups
 * from it. Parsing checks the shape of an entry and then goes through the same setter that direct
 * callers use, so a stored folder has been normalised. A malformed entry raises out of the parse,
 * and the partly filled map is lost with it.
 */
#include "runtime/value/trim.hpp"
#include "runtime/fs/drive_map.hpp"

#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/fs/dos_name.hpp"

namespace kelv::rt {
namespace {

[[noreturn]] void bad_entry(std::string_view entry) {
  raise({.kind = ErrorKind::Misc,
         .description = "KELV_DRIVES entry is not LETTER=/FOLDER",
         .operation = "KELV_DRIVES",
         .values = {std::string(entry)}});
}

int index_of(char letter) {
  const char up = dos_upper(letter);
  return (up >= 'A' && up <= 'Z') ? up - 'A' : -1;
}

}  // namespace

std::string normalise_host_path(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one past the end so that the last component is closed like the others: "/srv//a/../b/"
  // collects srv, drops a again and ends as "/srv/b".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string_view part = path.substr(start, i - start);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = i + 1;
    }
  }
  std::string out;
  for (auto part : parts) (out += '/') += part;
  return out.empty() ? "/" : out;
}

void DriveMap::set(char letter, std::string_view host_folder) {
  const int i = index_of(letter);
  if (i < 0 || host_folder.empty() || host_folder.front() != '/') bad_entry(host_folder);
  folders_[i] = normalise_host_path(host_folder);
}

const std::string* DriveMap::folder(char letter) const {
  const int i = index_of(letter);
  return (i >= 0 && folders_[i]) ? &*folders_[i] : nullptr;
}

DriveMap DriveMap::parse(std::string_view text) {
  DriveMap map;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i != text.size() && text[i] != ';') continue;
    std::string_view entry = text.substr(start, i - start);
    start = i + 1;
    entry = trim_view(entry);
    if (entry.empty()) continue;
    // The size test comes first because it guards the indexing; "C=/" is the shortest entry
    // accepted.
    if (entry.size() < 3 || entry[1] != '=' || index_of(entry[0]) < 0 || entry[2] != '/')
      bad_entry(entry);
    map.set(entry[0], entry.substr(2));
  }
  return map;
}

DriveMap DriveMap::from_environment(const Environment& env) {
  const std::string text = env.get("KELV_DRIVES");
  // Only blanks count as unset; ";" goes to parse() and gives a map with no drives.
  if (text.find_first_not_of(' ') == std::string::npos) return parse("C=/");
  return parse(text);
}

}  // namespace kelv::rt
