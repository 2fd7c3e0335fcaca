#pragma once

#include "console/clock.h"
#include "console/speaker.h"

namespace orvello {

// A speaker with no sound: each tone still takes its time, so the display
// keeps the same pace as with sound.
class SilentSpeaker : public Speaker {
 public:
  explicit SilentSpeaker(Clock& clock) : clock_(clock) {}
  void play(int frequencyHz, std::chrono::microseconds length) override;

 private:
  Clock& clock_;
  Clock::Duration soundsUntil_{Clock::Duration::min()};
};

}  // namespace orvello
