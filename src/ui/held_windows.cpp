/*
 * Keeps windows by name regardless of case: holding, finding and releasing share one upper-cased
 * key, so "Main" and "MAIN" meet, and holding a name again replaces its window.
 */
#include "ui/held_windows.hpp"

#include <cctype>

namespace kelv::ui {

std::string HeldWindows::key(std::string_view name) {
  std::string k;
  // The cast keeps bytes from 0x80 up from reaching toupper as negative numbers, which it does not
  // accept.
  for (char c : name) k += char(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

void HeldWindows::hold(std::string_view name, HeldWindow window) { entries_[key(name)] = std::move(window); }

const HeldWindow* HeldWindows::find(std::string_view name) const {
  auto it = entries_.find(key(name));
  return it == entries_.end() ? nullptr : &it->second;
}

void HeldWindows::release(std::string_view name) { entries_.erase(key(name)); }

}  // namespace kelv::ui
