#pragma once
// The environment variables the procedures read with GETE (COMSPEC, KELV_DRIVES ...).
// A value, not the process's live environment, so tests hand in their own.

#include <map>
#include <string>
#include <string_view>

namespace kelv::rt {

class Environment {
 public:
  // No variables at all.
  Environment() = default;
  // A copy of the process's environment as it is now.
  static Environment of_process();

  void set(std::string name, std::string value);
  // GETE: the value of the variable, or "" when it is not set. DOS keeps names in upper
  // case, so a name with no exact match is looked up without regard to case.
  std::string get(std::string_view name) const;
  bool has(std::string_view name) const;

 private:
  const std::string* find(std::string_view name) const;
  std::map<std::string, std::string, std::less<>> vars_;
};

}  // namespace kelv::rt
