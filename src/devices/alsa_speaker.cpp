#include "devices/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace orvello {
namespace {

using std::chrono::microseconds;

// Room for a tone and more: the clock hands the device one tone at a time,
// so nothing waits behind a long buffer.
constexpr unsigned kBufferMicroseconds = 200'000;
// A device that stops taking samples (unplugged) must not keep the process
// waiting for ever: it is closed this long after its last tone should have
// ended, drained or not.
constexpr Clock::Duration kStalledDeviceGrace = std::chrono::seconds(1);

int silenceStderr() {
  std::fflush(stderr);
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  if (devNull >= 0) ::close(devNull);
  return saved;
}

void restoreStderr(int saved) {
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  ::close(saved);
}

// Starts on the high half so every tone begins the same way.
std::vector<std::int16_t> squareWave(int frequencyHz, microseconds length) {
  const long long count = (length.count() * AlsaSpeaker::kSampleRate + 500'000) / 1'000'000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i) {
    const long long halfPeriod = 2LL * frequencyHz * i / AlsaSpeaker::kSampleRate;
    samples[static_cast<std::size_t>(i)] =
        halfPeriod % 2 == 0 ? AlsaSpeaker::kAmplitude : static_cast<std::int16_t>(-AlsaSpeaker::kAmplitude);
  }
  return samples;
}

// Hands the samples to the device without waiting: what a stalled device
// cannot take now is let go, the pace being the clock's. A device that has
// played all it had (between two tones) is started again.
void writeSamples(snd_pcm_t* device, const std::vector<std::int16_t>& samples) {
  std::size_t done = 0;
  for (int recoveries = 0; done < samples.size() && recoveries < 2;) {
    const snd_pcm_sframes_t written = snd_pcm_writei(device, samples.data() + done, samples.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written == 0 || written == -EAGAIN || snd_pcm_recover(device, static_cast<int>(written), 1) < 0) {
      break;
    } else {
      ++recoveries;
    }
  }
  // Played from the first sample, not once the buffer is full.
  if (snd_pcm_state(device) == SND_PCM_STATE_PREPARED) snd_pcm_start(device);
}

}  // namespace

AlsaSpeaker::AlsaSpeaker(Clock& clock) : clock_(clock) {}

AlsaSpeaker::~AlsaSpeaker() { close(); }

void AlsaSpeaker::play(int frequencyHz, microseconds length) {
  length = std::max(length, microseconds(0));
  Clock::Duration now = clock_.now();
  if (now < soundsUntil_) {
    clock_.sleepFor(soundsUntil_ - now);
    now = soundsUntil_;
  }
  soundsUntil_ = now + length;

  if (length == microseconds(0) || frequencyHz <= 0 || frequencyHz > kSampleRate / 2) return;
  if (!open()) return;
  writeSamples(device_, squareWave(frequencyHz, length));
}

std::optional<Clock::Duration> AlsaSpeaker::idle() {
  if (device_ == nullptr) return std::nullopt;
  const Clock::Duration now = clock_.now();
  snd_pcm_sframes_t unplayed = 0;
  if (snd_pcm_delay(device_, &unplayed) < 0 || unplayed < 0) unplayed = 0;
  const auto queued = microseconds(unplayed * 1'000'000LL / kSampleRate);
  const Clock::Duration left =
      std::max(soundsUntil_ - now, std::min<Clock::Duration>(queued, soundsUntil_ + kStalledDeviceGrace - now));
  if (left > Clock::Duration(0)) return std::chrono::ceil<std::chrono::milliseconds>(left);
  close();
  return std::nullopt;
}

bool AlsaSpeaker::open() {
  if (device_ != nullptr) return true;
  if (unavailable_) return false;

  savedStderr_ = silenceStderr();
  snd_pcm_t* device = nullptr;
  // Not blocking: a device another program holds is no device.
  if (snd_pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
    // Resampled by ALSA where the device takes another rate.
    if (snd_pcm_set_params(device, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                           kBufferMicroseconds) == 0) {
      device_ = device;
    } else {
      snd_pcm_close(device);
    }
  }
  if (device_ == nullptr) {
    snd_config_update_free_global();
    unavailable_ = true;
    restoreStderr(savedStderr_);
    savedStderr_ = -1;
    return false;
  }
  return true;
}

// The configuration ALSA read is let go too, so a closed device holds
// nothing of the sound libraries.
void AlsaSpeaker::close() {
  if (device_ == nullptr) return;
  snd_pcm_close(device_);
  device_ = nullptr;
  snd_config_update_free_global();
  restoreStderr(savedStderr_);
  savedStderr_ = -1;
}

}  // namespace orvello
