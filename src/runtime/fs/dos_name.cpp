/*
 * Splits DOS names into drive, flags and parts, and holds the rules for comparing and judging
 * single components. Case folding touches only the letters a to z, independent of the locale, and
 * the name comparison and the device test both build on it. Parsing never looks at the host, so
 * "." and ".." come through as ordinary parts.
 */
#include "runtime/value/trim.hpp"
#include "runtime/fs/dos_name.hpp"

#include <algorithm>
#include <cctype>

namespace kelv::rt {

char dos_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string dos_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = dos_upper(c);
  return out;
}

bool dos_same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (dos_upper(a[i]) != dos_upper(b[i])) return false;
  return true;
}

bool is_short_dos_name(std::string_view name) {
  auto allowed = [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
  };
  // The split is at the first point, so in "A.B.C" the extension is "B.C" and fails because a
  // point is not an allowed character.
  std::size_t point = name.find('.');
  std::string_view stem = name.substr(0, point);
  std::string_view ext = point == std::string_view::npos ? std::string_view() : name.substr(point + 1);
  if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
  if (point != std::string_view::npos && ext.empty()) return false;
  return std::all_of(stem.begin(), stem.end(), allowed) && std::all_of(ext.begin(), ext.end(), allowed);
}

bool is_nul_device(std::string_view component) {
  // Only the text before the first point counts, so "nul.txt" is the device as well.
  return dos_same_name(component.substr(0, component.find('.')), "NUL");
}

DosName parse_dos_name(std::string_view text) {
  text = trim_view(text);
  if (text.empty()) return {};

  DosName name;
  const char c = dos_upper(text[0]);
  if (text.size() >= 2 && text[1] == ':' && c >= 'A' && c <= 'Z') {
    name.drive = c;
    text.remove_prefix(2);
  }
  auto is_sep = [](char ch) { return ch == '\\' || ch == '/'; };
  // This is tested after the drive is cut off: "C:\DATA\X.MDF" is from the root with the parts
  // DATA and X.MDF, while "C:DATA" is relative.
  name.from_root = !text.empty() && is_sep(text.front());
  name.ends_with_separator = !text.empty() && is_sep(text.back());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_sep(text[i])) {
      if (i > start) name.parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return name;
}

}  // namespace kelv::rt
