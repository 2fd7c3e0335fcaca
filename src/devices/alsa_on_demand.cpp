// The ALSA functions the speaker uses, each passed on to the library once it
// is loaded. Without the library no device opens, so the tones are the
// silent waits of a machine without sound.
#include <alsa/asoundlib.h>

#include <cerrno>

#include "devices/on_demand_library.h"

// Defines ALSA functions under their own names and signatures, so code written against the ALSA
// header calls these bodies. One library object, made at first use, serves the lookups. Each
// wrapper looks up its function on its first call and keeps the result, even a null one, until the
// process ends.
orvello::OnDemandLibrary& orvello::soundLibrary() {
  static OnDemandLibrary library("libasound.so.2", "the tones need ALSA's library");
  return library;
}

namespace {

orvello::OnDemandLibrary& alsa() { return orvello::soundLibrary(); }

}  // namespace

// The fallback leaves *pcm unwritten, and its nonzero result makes AlsaSpeaker::open give up for
// the rest of the run.
int snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode) {
  static const auto real = alsa().find<decltype(snd_pcm_open)>("snd_pcm_open");
  return real ? real(pcm, name, stream, mode) : -ENOENT;
}

int snd_pcm_set_params(snd_pcm_t* pcm, snd_pcm_format_t format, snd_pcm_access_t access, unsigned int channels,
                       unsigned int rate, int soft_resample, unsigned int latency) {
  static const auto real = alsa().find<decltype(snd_pcm_set_params)>("snd_pcm_set_params");
  return real ? real(pcm, format, access, channels, rate, soft_resample, latency) : -ENOENT;
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
  static const auto real = alsa().find<decltype(snd_pcm_writei)>("snd_pcm_writei");
  return real ? real(pcm, buffer, size) : -ENOENT;
}

int snd_pcm_recover(snd_pcm_t* pcm, int err, int silent) {
  static const auto real = alsa().find<decltype(snd_pcm_recover)>("snd_pcm_recover");
  return real ? real(pcm, err, silent) : -ENOENT;
}

// The result is a state, not an error code, so the fallback is a state other than prepared, at
// which writeSamples skips snd_pcm_start.
snd_pcm_state_t snd_pcm_state(snd_pcm_t* pcm) {
  static const auto real = alsa().find<decltype(snd_pcm_state)>("snd_pcm_state");
  return real ? real(pcm) : SND_PCM_STATE_DISCONNECTED;
}

int snd_pcm_start(snd_pcm_t* pcm) {
  static const auto real = alsa().find<decltype(snd_pcm_start)>("snd_pcm_start");
  return real ? real(pcm) : -ENOENT;
}

// The fallback leaves *delayp unwritten; idle() reads a negative result as nothing left to play.
int snd_pcm_delay(snd_pcm_t* pcm, snd_pcm_sframes_t* delayp) {
  static const auto real = alsa().find<decltype(snd_pcm_delay)>("snd_pcm_delay");
  return real ? real(pcm, delayp) : -ENOENT;
}

int snd_pcm_close(snd_pcm_t* pcm) {
  static const auto real = alsa().find<decltype(snd_pcm_close)>("snd_pcm_close");
  return real ? real(pcm) : -ENOENT;
}

// AlsaSpeaker::open calls this after a failed open too; with no library there is no configuration
// to free, so 0 reports success.
int snd_config_update_free_global() {
  static const auto real = alsa().find<decltype(snd_config_update_free_global)>("snd_config_update_free_global");
  return real ? real() : 0;
}
