#pragma once
// The host's clock: steady time for waits, the local time zone for the time of day.

#include "runtime/clock/clock.hpp"

namespace kelv::rt {

class SystemClock : public Clock {
 public:
  std::int64_t now_ms() override;
  TimeOfDay local_time() override;
  void sleep_ms(std::int64_t ms) override;
};

}  // namespace kelv::rt
