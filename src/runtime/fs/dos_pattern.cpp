/*
 * Matches a file name against a DOS pattern by cutting both at their last point and comparing base
 * with base and extension with extension, so a star in the base never reaches into the extension.
 */
#include "runtime/fs/dos_pattern.hpp"

#include <utility>

#include "runtime/fs/dos_name.hpp"

namespace kelv::rt {
namespace {

std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool part_matches(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == '*') return true;
    if (i >= part.size()) {
      // Only trailing "?" may stand for nothing.
      for (std::size_t j = i; j < pattern.size(); ++j)
        if (pattern[j] != '?' && pattern[j] != '*') return false;
      return true;
    }
    if (p != '?' && dos_upper(p) != dos_upper(part[i])) return false;
  }
  // Without a star, a longer name part fails: "AB" against "abc" ends with i at 2 and a size of 3.
  return i == part.size();
}

}  // namespace

bool has_wildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool dos_pattern_matches(std::string_view pattern, std::string_view name) {
  // Host names beginning with "." are hidden files, which DOS searches pass over.
  if (name.empty() || name.front() == '.') return false;
  auto [pattern_base, pattern_ext] = split_extension(pattern);
  auto [name_base, name_ext] = split_extension(name);
  return part_matches(pattern_base, name_base) && part_matches(pattern_ext, name_ext);
}

}  // namespace kelv::rt
