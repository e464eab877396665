#pragma once
// TONE: the PC speaker, modelled as a record of the tones asked for (tests read it) and
// the terminal bell for the low refusal tone; a tone lasts its time on the clock.

#include <functional>
#include <vector>

#include "runtime/clock/clock.hpp"

namespace kelv::rt {

struct Tone {
  double frequency = 0;  // Hz
  double ticks = 0;      // clock ticks of 1/18.2 s
  bool operator==(const Tone&) const = default;
};

class Sound {
 public:
  // bell rings the terminal bell; it may be empty.
  Sound(Clock& clock, std::function<void()> bell);

  // TONE(frequency, ticks): records the tone, rings the bell for tones of 200 Hz and
  // below, and waits for the tone's length.
  void tone(double frequency, double ticks);

  // The tones sounded so far, oldest first; forget() empties the record.
  const std::vector<Tone>& tones() const { return tones_; }
  void forget() { tones_.clear(); }

 private:
  Clock& clock_;
  std::function<void()> bell_;
  std::vector<Tone> tones_;
};

}  // namespace kelv::rt
