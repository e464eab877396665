#include "tables/unique_names.hpp"

#include <algorithm>

namespace kelv::data {

namespace {

// Whether `name` can still meet the numbering of `base`: it is base, or begins with it and
// a blank; every name meets the empty one's.
bool reaches(std::string_view name, std::string_view base) {
  return base.empty() || (name.starts_with(base) && (name.size() == base.size() || name[base.size()] == ' '));
}

// The number in a name that numbering another name would have made ("Fire (2)": "Fire",
// 2), or none.
bool split_made(std::string_view name, std::string_view& base, int& n) {
  if (!name.ends_with(')')) return false;
  const std::size_t open = name.rfind('(');
  if (open == std::string_view::npos || open + 2 >= name.size()) return false;
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9) return false;
  base = name.substr(0, open);
  if (!base.empty()) {
    if (!base.ends_with(' ')) return false;
    base.remove_suffix(1);
  }
  n = std::stoi(std::string(digits));
  return true;
}

}  // namespace

std::string UniqueNames::numbered(const std::string& name, int n) {
  if (n == 0) return name;
  return name + (name.empty() ? "" : " ") + "(" + std::to_string(n) + ")";
}

const UniqueNames::Numbered* UniqueNames::find(std::string_view name) const {
  for (std::size_t i = depth_; i-- > 0;)
    if (numbered_[i].name == name) return &numbered_[i];
  return nullptr;
}

void UniqueNames::note(const std::string& name, int n) {
  if (depth_ > 0 && numbered_[depth_ - 1].name == name) {
    numbered_[depth_ - 1].highest = std::max(numbered_[depth_ - 1].highest, n);
    return;
  }
  if (depth_ == numbered_.size()) numbered_.emplace_back();
  numbered_[depth_].name.assign(name);
  numbered_[depth_].highest = n;
  ++depth_;
}

void UniqueNames::reach(const std::string& name) {
  // A name numbered earlier can only meet names that begin with it and a blank.
  while (depth_ > 0 && !reaches(name, numbered_[depth_ - 1].name)) --depth_;
}

void UniqueNames::note_unmet(std::string_view base, int made) {
  // What came before this one's first name and can meet a later one is among its beginnings.
  if (!reaches(first_, base)) return;
  for (Numbered& u : unmet_)
    if (u.name == base) {
      u.highest = std::min(u.highest, made);
      return;
    }
  unmet_.push_back({std::string(base), made});
}

bool UniqueNames::goes_on_as(const UniqueNames& later) const {
  if (later.in_run_ == 0) return true;
  if (in_run_ > 0 && later.first_ == run_) return false;  // a run of equal names cut in two
  for (const Numbered& u : later.unmet_) {
    const Numbered* base = find(u.name);
    if (base && u.highest <= base->highest) return false;
  }
  return true;
}

void UniqueNames::go_on_as(const UniqueNames& later) {
  if (later.in_run_ == 0) return;
  if (in_run_ == 0) {
    first_ = later.first_;
    unmet_ = later.unmet_;
  }
  // What survives the later names: what both its first and its last name meet.
  reach(later.first_);
  reach(later.run_);
  for (std::size_t i = 0; i < later.depth_; ++i) {
    if (depth_ == numbered_.size()) numbered_.emplace_back();
    numbered_[depth_++] = later.numbered_[i];
  }
  run_ = later.run_;
  in_run_ = later.in_run_;
}

int UniqueNames::number(const std::string& name) {
  reach(name);
  if (in_run_ == 0) first_ = name;
  if (in_run_ > 0 && name == run_) {
    const int n = ++in_run_;
    note(name, n);
    return n;
  }
  run_.assign(name);
  in_run_ = 1;
  std::string_view base;
  int made = 0;
  const bool looks_made = split_made(name, base, made);
  const Numbered* numbered_base = looks_made ? find(base) : nullptr;
  if (looks_made && !numbered_base) note_unmet(base, made);
  if (name.empty() || (numbered_base && made <= numbered_base->highest)) {
    note(name, 1);
    return 1;
  }
  return 0;
}

}  // namespace kelv::data
