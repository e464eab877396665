#include "tables/unique_names.hpp"

namespace kelv::data {

namespace {

// Whether `name` is one that numbering another name has made.
bool made_before(const std::map<std::string, int>& numbered, std::string_view name) {
  if (!name.ends_with(')')) return false;
  const std::size_t open = name.rfind('(');
  if (open == std::string_view::npos || open + 2 >= name.size()) return false;
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9) return false;
  std::string_view base = name.substr(0, open);
  if (!base.empty()) {
    if (!base.ends_with(' ')) return false;
    base.remove_suffix(1);
  }
  const auto found = numbered.find(std::string(base));
  return found != numbered.end() && std::stoi(std::string(digits)) <= found->second;
}

}  // namespace

std::string UniqueNames::numbered(const std::string& name, int n) {
  if (n == 0) return name;
  return name + (name.empty() ? "" : " ") + "(" + std::to_string(n) + ")";
}

int UniqueNames::number(const std::string& name) {
  if (!numbered_.empty() || in_run_ > 0) {
    // A name numbered earlier can only meet names that begin with it and a blank.
    for (auto it = numbered_.begin(); it != numbered_.end();) {
      const std::string& base = it->first;
      const bool reachable = base.empty() || (name.starts_with(base) && (name.size() == base.size() ||
                                                                         name[base.size()] == ' '));
      it = reachable ? std::next(it) : numbered_.erase(it);
    }
  }
  if (in_run_ > 0 && name == run_) {
    const int n = ++in_run_;
    numbered_[name] = std::max(numbered_[name], n);
    return n;
  }
  run_ = name;
  in_run_ = 1;
  if (name.empty() || made_before(numbered_, name)) {
    numbered_[name] = std::max(numbered_[name], 1);
    return 1;
  }
  return 0;
}

}  // namespace kelv::data
