#pragma once
// A hot key bound for the life of a screen: unbound when the screen closes, also when an
// error ends it early, so no procedure stays bound to a screen that is gone.

#include "runtime/keyboard/keyboard.hpp"

namespace kelv::records {

class HotKeyBinding {
 public:
  HotKeyBinding(rt::Keyboard& keyboard, int key, rt::HotKey procedure) : keyboard_(keyboard), key_(key) {
    keyboard_.bind(key_, std::move(procedure));
  }
  ~HotKeyBinding() { keyboard_.unbind(key_); }
  HotKeyBinding(const HotKeyBinding&) = delete;
  HotKeyBinding& operator=(const HotKeyBinding&) = delete;

 private:
  rt::Keyboard& keyboard_;
  int key_;
};

}  // namespace kelv::records
