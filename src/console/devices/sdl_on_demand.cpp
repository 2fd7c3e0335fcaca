// The SDL2 functions the speaker uses, each passed on to the library once it
// is loaded. Without the library the audio system never starts, so the tones
// are the silent waits of a machine without sound.
#include <SDL2/SDL.h>

#include "console/devices/on_demand_library.h"

orvello::OnDemandLibrary& orvello::soundLibrary() {
  static OnDemandLibrary library("libSDL2-2.0.so.0", "the tones need SDL2's library");
  return library;
}

namespace {

orvello::OnDemandLibrary& sdl() { return orvello::soundLibrary(); }

}  // namespace

SDL_bool SDL_SetHint(const char* name, const char* value) {
  static const auto real = sdl().find<decltype(SDL_SetHint)>("SDL_SetHint");
  return real ? real(name, value) : SDL_FALSE;
}

int SDL_InitSubSystem(Uint32 flags) {
  static const auto real = sdl().find<decltype(SDL_InitSubSystem)>("SDL_InitSubSystem");
  return real ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
  static const auto real = sdl().find<decltype(SDL_QuitSubSystem)>("SDL_QuitSubSystem");
  if (real) real(flags);
}

Uint32 SDL_WasInit(Uint32 flags) {
  static const auto real = sdl().find<decltype(SDL_WasInit)>("SDL_WasInit");
  return real ? real(flags) : 0;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  static const auto real = sdl().find<decltype(SDL_OpenAudioDevice)>("SDL_OpenAudioDevice");
  return real ? real(device, iscapture, desired, obtained, allowed_changes) : 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  static const auto real = sdl().find<decltype(SDL_PauseAudioDevice)>("SDL_PauseAudioDevice");
  if (real) real(dev, pause_on);
}

int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) {
  static const auto real = sdl().find<decltype(SDL_QueueAudio)>("SDL_QueueAudio");
  return real ? real(dev, data, len) : -1;
}

Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) {
  static const auto real = sdl().find<decltype(SDL_GetQueuedAudioSize)>("SDL_GetQueuedAudioSize");
  return real ? real(dev) : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
  static const auto real = sdl().find<decltype(SDL_CloseAudioDevice)>("SDL_CloseAudioDevice");
  if (real) real(dev);
}
