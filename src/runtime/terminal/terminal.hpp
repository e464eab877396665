#pragma once
// A terminal backend: shows frames, gives keys, rings the bell and lends itself to
// child programs. Exactly one backend owns the host terminal.

#include "runtime/screen/frame.hpp"
#include "runtime/terminal/key_source.hpp"

namespace kelv::rt {

class Terminal : public FrameSink, public KeySource {
 public:
  // Sounds the terminal bell.
  virtual void bell() = 0;
  // Hands the host terminal back in its normal state (before a child program runs),
  // with the last text frame presented standing on it; refresh the screen first.
  virtual void suspend() = 0;
  // Takes it again and shows the last frame once more.
  virtual void resume() = 0;
};

}  // namespace kelv::rt
