#pragma once

#include <chrono>

namespace orvello {

// Tones are queued: a tone asked for while the one before still sounds
// starts when that one has ended; play returns once its tone has started.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void play(int frequencyHz, std::chrono::microseconds length) = 0;
};

}  // namespace orvello
