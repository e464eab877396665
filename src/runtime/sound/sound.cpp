/*
 * Records a tone, rings the bell if it is low, then waits.
 */
#include "runtime/sound/sound.hpp"

#include <cmath>

namespace kelv::rt {

Sound::Sound(Clock& clock, std::function<void()> bell) : clock_(clock), bell_(std::move(bell)) {}

void Sound::tone(double frequency, double ticks) {
  tones_.push_back({frequency, ticks});
  if (frequency <= 200 && bell_) bell_();
  // 9.1 ticks wait 500 ms.
  if (ticks > 0) clock_.sleep_ms(std::llround(ticks * 1000 / 18.2));
}

}  // namespace kelv::rt
