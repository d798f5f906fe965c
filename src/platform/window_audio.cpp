#include "platform/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kDeviceSamples = 441;  // 10 ms a callback
constexpr uint32_t kRing = 8192;     // power of two, above the most that is ever kept
constexpr uint32_t kPrime = 2000;    // 45 ms queued before playing starts or resumes
constexpr uint32_t kLimit = 3600;    // 82 ms: more than this and the oldest audio goes
constexpr uint32_t kHistory = 1024;  // the last 23 ms played, to hold the tone from
constexpr int32_t kFade = 256;       // samples of a crossfade (6 ms)

// Shared between the frame loop and the callback; touched only under the device lock.
struct AudioQueue {
  SDL_AudioDeviceID device = 0;
  int16_t ring[kRing] = {};
  uint32_t read = 0, write = 0;  // counters; their difference is the queued samples
  uint32_t limit = kLimit;       // raised when one frame alone brings more
  int16_t history[kHistory] = {};  // the fresh audio played, history[played % kHistory] the next slot
  uint32_t played = 0;
  bool holding = true;  // nothing fresh to play: the tone is held (silence before the first frame)
  int64_t holdSpan = 0;
  uint32_t holdEnd = 0;
  int64_t holdBack = 0;
  int holdDirection = 1;
  int32_t holdGain = 0;  // of 32768
  int32_t crossfade = 0;
  int32_t muteGain = 32768;  // of 32768: full gain leaves the samples as they are
  bool muted = false;
};

AudioQueue* queue = nullptr;

uint32_t Queued() { return queue->write - queue->read; }

// Plays the history back and forth from the newest sample: the value runs on
// without a jump, and the buzz goes on while no fresh audio comes. The span
// leaves room for a crossfade's worth of new history without overwriting it.
void StartHold() {
  AudioQueue& q = *queue;
  q.holdSpan = std::min(q.played, kHistory - static_cast<uint32_t>(kFade));  // samples there are to hold
  q.holdEnd = q.played;
  q.holdBack = 0;
  q.holdDirection = 1;
  q.holdGain = q.holdSpan == 0 ? 0 : 32767;
}

int32_t NextHeld() {
  AudioQueue& q = *queue;
  if (q.holdSpan == 0) return 0;
  const int32_t value = (q.history[(q.holdEnd - 1 - q.holdBack) % kHistory] * q.holdGain) >> 15;
  if (q.holdBack + q.holdDirection >= q.holdSpan || q.holdBack + q.holdDirection < 0) q.holdDirection = -q.holdDirection;
  if (q.holdSpan > 1) q.holdBack += q.holdDirection;
  q.holdGain -= q.holdGain >> 13;  // about 0.2 s to fade by e in a long stall
  return value;
}

int16_t NextSample() {
  AudioQueue& q = *queue;
  if (q.holding && Queued() >= kPrime) {
    q.holding = false;
    q.crossfade = kFade;
  } else if (!q.holding && Queued() == 0) {  // the frame is late: hold the tone
    q.holding = true;
    StartHold();
  }
  int32_t value;
  if (q.holding) {
    value = NextHeld();
  } else {
    const int32_t fresh = q.ring[q.read++ % kRing];
    if (q.crossfade > 0) {
      value = (fresh * (kFade - q.crossfade) + NextHeld() * q.crossfade) / kFade;
      --q.crossfade;
    } else {
      value = fresh;
    }
    q.history[q.played++ % kHistory] = static_cast<int16_t>(value);
  }
  q.muteGain = q.muted ? std::max(0, q.muteGain - 128) : std::min(32768, q.muteGain + 128);
  return static_cast<int16_t>((value * q.muteGain) >> 15);
}

void SDLCALL FillDevice(void*, Uint8* stream, int bytes) {
  AudioQueue& q = *queue;
  if (!q.holding && Queued() > q.limit) {  // ran ahead: skip to a short queue, fading across the gap
    q.read = q.write - kPrime;
    StartHold();
    q.crossfade = kFade;
  }
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int i = 0; i < bytes / 2; ++i) out[i] = NextSample();
}

void PlayOnDevice(Platform&, const int16_t* samples, int count) {
  SDL_LockAudioDevice(queue->device);
  AudioQueue& q = *queue;
  q.limit = std::max(kLimit, static_cast<uint32_t>(count) + kPrime + kFade);
  for (int i = 0; i < count; ++i) q.ring[q.write++ % kRing] = samples[i];
  if (Queued() > kRing) q.read = q.write - kRing;
  SDL_UnlockAudioDevice(queue->device);
}

}  // namespace

void OpenWindowAudio(Platform& platform, bool muted) {
  if (queue) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::printf("rcsim: no sound (SDL: %s); flying on in silence\n", SDL_GetError());
    std::fflush(stdout);
    return;
  }
  queue = new AudioQueue;
  queue->muted = muted;
  queue->muteGain = muted ? 0 : 32768;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceSamples;
  want.callback = FillDevice;
  SDL_AudioSpec have{};
  queue->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
  if (queue->device == 0) {
    std::printf("rcsim: no sound (SDL: %s); flying on in silence\n", SDL_GetError());
    std::fflush(stdout);
    delete queue;
    queue = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  platform.hooks.playSound = PlayOnDevice;
  SDL_PauseAudioDevice(queue->device, 0);
}

void ToggleWindowAudioMute() {
  if (!queue) return;
  SDL_LockAudioDevice(queue->device);
  queue->muted = !queue->muted;
  SDL_UnlockAudioDevice(queue->device);
}

void CloseWindowAudio(Platform& platform) {
  if (!queue) return;
  SDL_CloseAudioDevice(queue->device);
  delete queue;
  queue = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  platform.hooks.playSound = nullptr;
}
