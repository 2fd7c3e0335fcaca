#pragma once

#include <chrono>

namespace orvello {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

class Clock {
 public:
  using Duration = std::chrono::microseconds;
  virtual ~Clock() = default;
  // Monotonic time since an arbitrary start.
  virtual Duration now() = 0;
  virtual void sleepFor(Duration duration) = 0;
  virtual TimeOfDay timeOfDay() = 0;
};

}  // namespace orvello
