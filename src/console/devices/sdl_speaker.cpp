#include "console/devices/sdl_speaker.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orvello {
namespace {

using std::chrono::microseconds;

// Short buffers keep the gap between two queued tones small.
constexpr Uint16 kBufferSamples = 512;
// A device that stops taking samples (unplugged) must not keep the process
// awake for ever: it is closed this long after its last tone should have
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
  const long long count = (length.count() * SdlSpeaker::kSampleRate + 500'000) / 1'000'000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i) {
    const long long halfPeriod = 2LL * frequencyHz * i / SdlSpeaker::kSampleRate;
    samples[static_cast<std::size_t>(i)] =
        halfPeriod % 2 == 0 ? SdlSpeaker::kAmplitude : static_cast<std::int16_t>(-SdlSpeaker::kAmplitude);
  }
  return samples;
}

}  // namespace

SdlSpeaker::SdlSpeaker(Clock& clock) : clock_(clock) {}

SdlSpeaker::~SdlSpeaker() { close(); }

void SdlSpeaker::play(int frequencyHz, microseconds length) {
  length = std::max(length, microseconds(0));
  Clock::Duration now = clock_.now();
  if (now < soundsUntil_) {
    clock_.sleepFor(soundsUntil_ - now);
    now = soundsUntil_;
  }
  soundsUntil_ = now + length;

  if (length == microseconds(0) || frequencyHz <= 0 || frequencyHz > kSampleRate / 2) return;
  if (!open()) return;
  const std::vector<std::int16_t> samples = squareWave(frequencyHz, length);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(samples[0])));
}

std::optional<Clock::Duration> SdlSpeaker::idle() {
  if (device_ == 0) return std::nullopt;
  const Clock::Duration now = clock_.now();
  const auto queued = microseconds(SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t) *
                                   1'000'000LL / kSampleRate);
  const Clock::Duration left =
      std::max(soundsUntil_ - now, std::min(queued, soundsUntil_ + kStalledDeviceGrace - now));
  if (left > Clock::Duration(0)) return std::chrono::ceil<std::chrono::milliseconds>(left);
  close();
  return std::nullopt;
}

bool SdlSpeaker::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;

  savedStderr_ = silenceStderr();
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "orvello");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (device_ == 0) {
    unavailable_ = true;
    restoreStderr(savedStderr_);
    savedStderr_ = -1;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Quitting the audio subsystem as well stops the threads that some drivers
// keep running while it is up (ALSA looks for new devices ten times a second).
void SdlSpeaker::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  restoreStderr(savedStderr_);
  savedStderr_ = -1;
}

}  // namespace orvello
