#include "console/devices/silent_speaker.h"

namespace orvello {

void SilentSpeaker::play(int, std::chrono::microseconds length) {
  Clock::Duration now = clock_.now();
  if (now < soundsUntil_) {
    clock_.sleepFor(soundsUntil_ - now);
    now = soundsUntil_;
  }
  soundsUntil_ = now + length;
}

}  // namespace orvello
