#pragma once

#include "console/clock.h"

namespace orvello {

// The machine's clocks: a steady clock for pauses, local time for the time
// of day.
class SystemClock : public Clock {
 public:
  Duration now() override;
  void sleepFor(Duration duration) override;
  TimeOfDay timeOfDay() override;
};

}  // namespace orvello
