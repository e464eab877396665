#include "runtime/value/trim.hpp"
#include "runtime/fs/dos_name.hpp"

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

bool is_nul_device(std::string_view component) {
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
