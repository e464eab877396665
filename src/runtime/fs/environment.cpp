/*
 * Keeps its own copy of name and value pairs and looks a name up exactly first, then by a scan
 * that ignores ASCII case.
 */
#include "runtime/fs/environment.hpp"

#include "runtime/fs/dos_name.hpp"

extern char** environ;

namespace kelv::rt {

Environment Environment::of_process() {
  Environment env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    // Splits at the first "=", so "A=b=c" gives A the value "b=c".
    env.set(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
  }
  return env;
}

void Environment::set(std::string name, std::string value) { vars_[std::move(name)] = std::move(value); }

const std::string* Environment::find(std::string_view name) const {
  if (auto it = vars_.find(name); it != vars_.end()) return &it->second;
  // Among names differing only in case the first in map order wins: "path" finds "PATH" before
  // "Path".
  for (const auto& [key, value] : vars_)
    if (dos_same_name(key, name)) return &value;
  return nullptr;
}

std::string Environment::get(std::string_view name) const {
  const std::string* value = find(name);
  return value ? *value : std::string();
}

bool Environment::has(std::string_view name) const { return find(name) != nullptr; }

}  // namespace kelv::rt
