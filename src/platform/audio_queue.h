// The audio between the frame loop and a sound device: each frame queues its
// samples, the device's callback drains them at its own pace. The frame
// never waits. A late frame is bridged by holding the last tone (the audio
// just played, back and forth, dying away in a long stall); a queue that runs
// ahead, or fills before the device's first drain, loses its oldest audio.
// Every such splice cross-fades from the audio last played to the fresh
// audio, so nothing clicks, and muting fades too. Whoever shares the queue
// between two threads locks around these calls. The device plays stereo;
// mono frames are heard in both ears.
#pragma once

#include <cstdint>

constexpr uint32_t kAudioRing = 262144;   // power of two: the limit at 1 frame a second and a frame on top
constexpr uint32_t kAudioPrime = 2000;    // 45 ms queued before playing starts or resumes
constexpr uint32_t kAudioLimit = 3600;    // 82 ms, or three frames if more: more than this and the oldest audio goes
constexpr uint32_t kAudioHistory = 1024;  // the last 23 ms played, to hold the tone from
constexpr int32_t kAudioFade = 256;       // samples of a cross-fade (6 ms)
constexpr uint32_t kAudioLongestFrame = 44100;  // a second of sound, a frame at the slowest pace
static_assert(kAudioRing >= 4u * kAudioLongestFrame + kAudioPrime,
              "the ring holds the limit at the slowest pace and the frame that arrives on top of it");

struct AudioQueue {
  int16_t ring[kAudioRing][2] = {};        // left and right of each sample frame
  uint32_t read = 0, write = 0;            // counters; their difference is the queued samples
  uint32_t limit = kAudioLimit;            // raised when one frame alone brings more
  int16_t history[kAudioHistory][2] = {};  // the fresh audio played, history[played % kAudioHistory] the next slot
  uint32_t played = 0;
  bool holding = true;  // nothing fresh to play: the tone is held (silence before the first frame)
  int64_t holdSpan = 0;
  uint32_t holdEnd = 0;
  int64_t holdBack = 0;
  int holdDirection = 1;
  int32_t holdGain = 0;  // of 2^30, fine enough to die away to nothing
  int32_t crossfade = 0;
  int32_t muteGain = 32768;  // of 32768: full gain leaves the samples as they are
  bool muted = false;
};

uint32_t QueuedSamples(const AudioQueue& queue);

// A frame's count sample frames of channels (1 or 2, interleaved), behind those queued.
void QueueSamples(AudioQueue& queue, const int16_t* samples, int count, int channels);

// The next count sample frames for the device, left and right interleaved.
void DrainAudioQueue(AudioQueue& queue, int16_t* out, int count);

// Muted from here on (or not); the gain fades in a few milliseconds.
void MuteAudioQueue(AudioQueue& queue, bool muted);
