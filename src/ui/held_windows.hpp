#pragma once
// The held-window table: what each open window covered, under its hold name (case does
// not matter). Reusing a name replaces its entry; the older image is dropped.

#include <map>
#include <string>
#include <string_view>

namespace kelv::ui {

struct HeldWindow {
  std::string image;  // the covered cells, shadow strip included when shadowed
  std::string color;  // the colour string in force when the window opened
  bool shadow = false;
};

class HeldWindows {
 public:
  // Enters (or replaces) the entry of hold.
  void hold(std::string_view name, HeldWindow window);
  // The entry of hold, or nullptr.
  const HeldWindow* find(std::string_view name) const;
  // Drops the entry of hold (nothing when there is none).
  void release(std::string_view name);
  // How many entries the table holds.
  std::size_t size() const { return entries_.size(); }

 private:
  static std::string key(std::string_view name);
  std::map<std::string, HeldWindow> entries_;
};

}  // namespace kelv::ui
