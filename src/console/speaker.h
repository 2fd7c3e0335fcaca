#pragma once

#include <chrono>
#include <optional>

#include "console/clock.h"

namespace orvello {

// Tones are queued: a tone asked for while the one before still sounds
// starts when that one has ended; play returns once its tone has started.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void play(int frequencyHz, std::chrono::microseconds length) = 0;
  // Told before the program waits for a key, so that a sound device can be
  // let go once its last tone has been heard. While a tone still sounds it
  // gives how long: wait no longer than that, then call it again.
  virtual std::optional<Clock::Duration> idle() { return std::nullopt; }
};

}  // namespace orvello
