#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/clock.h"
#include "console/speaker.h"

struct _snd_pcm;  // ALSA's snd_pcm_t

namespace orvello {

// Square-wave tones through ALSA's default device, which reaches PulseAudio
// or PipeWire where one runs. The tones keep their pace on the clock whether
// or not a sound device answers, so the display runs at the same speed
// everywhere; without a device the tones are silent waits.
//
// The device is opened at the first tone, not at start-up, and given up for
// the rest of the run when it cannot be opened. While it is open, standard
// error points at /dev/null: the sound libraries write their complaints
// there, and they must not land on the screen.
class AlsaSpeaker : public Speaker {
 public:
  // The samples handed to ALSA: signed 16-bit, native byte order, mono.
  static constexpr int kSampleRate = 48000;
  static constexpr std::int16_t kAmplitude = 6000;

  explicit AlsaSpeaker(Clock& clock);
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void play(int frequencyHz, std::chrono::microseconds length) override;

  // It closes the device once the last tone has been heard and returns
  // nothing; while a tone still sounds it returns how long until it ends:
  // wait no longer than that, then call idle() again.
  std::optional<Clock::Duration> idle() override;

 private:
  bool open();
  void close();

  Clock& clock_;
  Clock::Duration soundsUntil_{Clock::Duration::min()};
  _snd_pcm* device_ = nullptr;
  bool unavailable_ = false;
  int savedStderr_ = -1;
};

}  // namespace orvello
