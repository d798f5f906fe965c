#include "platform/window/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/audio_queue.h"
#include "platform/platform.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kDeviceSamples = 441;  // 10 ms a callback

// The device and the queue its callback drains, one per process like SDL's audio.
struct WindowAudio {
  SDL_AudioDeviceID device = 0;
  AudioQueue queue;
};

WindowAudio* audio = nullptr;

// SDL holds the device's lock while it calls this.
void SDLCALL FillDevice(void*, Uint8* stream, int bytes) {
  DrainAudioQueue(audio->queue, reinterpret_cast<int16_t*>(stream), bytes / 4);
}

void PlayOnDevice(Platform&, const int16_t* samples, int count, int channels) {
  SDL_LockAudioDevice(audio->device);
  QueueSamples(audio->queue, samples, count, channels);
  SDL_UnlockAudioDevice(audio->device);
}

}  // namespace

void OpenWindowAudio(Platform& platform, bool muted) {
  if (audio) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::printf("rcsim: no sound (SDL: %s); flying on in silence\n", SDL_GetError());
    std::fflush(stdout);
    return;
  }
  audio = new WindowAudio;
  MuteAudioQueue(audio->queue, muted);
  audio->queue.muteGain = muted ? 0 : 32768;  // a flight that starts muted does not fade out first
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceSamples;
  want.callback = FillDevice;
  SDL_AudioSpec have{};
  audio->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
  if (audio->device == 0) {
    std::printf("rcsim: no sound (SDL: %s); flying on in silence\n", SDL_GetError());
    std::fflush(stdout);
    delete audio;
    audio = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  platform.hooks.playSound = PlayOnDevice;
  SDL_PauseAudioDevice(audio->device, 0);
}

void ToggleWindowAudioMute() {
  if (!audio) return;
  SDL_LockAudioDevice(audio->device);
  MuteAudioQueue(audio->queue, !audio->queue.muted);
  SDL_UnlockAudioDevice(audio->device);
}

void CloseWindowAudio(Platform& platform) {
  if (!audio) return;
  SDL_CloseAudioDevice(audio->device);
  delete audio;
  audio = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  platform.hooks.playSound = nullptr;
}
