#include "platform/audio_queue.h"

#include <algorithm>

namespace {

uint32_t Queued(const AudioQueue& q) { return q.write - q.read; }

// Plays the history back and forth from the newest sample: the value runs on
// without a jump, and the buzz goes on while no fresh audio comes. The span
// leaves room for a crossfade's worth of new history without overwriting it.
void StartHold(AudioQueue& q) {
  q.holdSpan = std::min(q.played, kAudioHistory - static_cast<uint32_t>(kAudioFade));  // samples there are to hold
  q.holdEnd = q.played;
  q.holdBack = 0;
  q.holdDirection = 1;
  q.holdGain = q.holdSpan == 0 ? 0 : 1 << 30;
}

int32_t NextHeld(AudioQueue& q) {
  if (q.holdSpan == 0) return 0;
  const int32_t value = (q.history[(q.holdEnd - 1 - q.holdBack) % kAudioHistory] * (q.holdGain >> 15)) >> 15;
  if (q.holdBack + q.holdDirection >= q.holdSpan || q.holdBack + q.holdDirection < 0)
    q.holdDirection = -q.holdDirection;
  if (q.holdSpan > 1) q.holdBack += q.holdDirection;
  q.holdGain -= q.holdGain >> 13;  // about 0.2 s to fade by e in a long stall
  return value;
}

int16_t NextSample(AudioQueue& q) {
  if (q.holding && Queued(q) >= kAudioPrime) {
    q.holding = false;
    q.crossfade = kAudioFade;
  } else if (!q.holding && Queued(q) == 0) {  // the frame is late: hold the tone
    q.holding = true;
    StartHold(q);
  }
  int32_t value;
  if (q.holding) {
    value = NextHeld(q);
  } else {
    const int32_t fresh = q.ring[q.read++ % kAudioRing];
    if (q.crossfade > 0) {
      value = (fresh * (kAudioFade - q.crossfade) + NextHeld(q) * q.crossfade) / kAudioFade;
      --q.crossfade;
    } else {
      value = fresh;
    }
    q.history[q.played++ % kAudioHistory] = static_cast<int16_t>(value);
  }
  q.muteGain = q.muted ? std::max(0, q.muteGain - 128) : std::min(32768, q.muteGain + 128);
  return static_cast<int16_t>((value * q.muteGain) >> 15);
}

}  // namespace

uint32_t QueuedSamples(const AudioQueue& queue) { return Queued(queue); }

void QueueSamples(AudioQueue& q, const int16_t* samples, int count) {
  if (count <= 0) return;
  const auto taken = std::min(static_cast<uint32_t>(count), kAudioLongestFrame);  // a longer frame keeps its end
  samples += static_cast<uint32_t>(count) - taken;
  q.limit = std::max(kAudioLimit, taken + kAudioPrime + kAudioFade);
  for (uint32_t i = 0; i < taken; ++i) q.ring[q.write++ % kAudioRing] = samples[i];
  // Ran ahead of the device, or filled before it drained at all: skip to a
  // short queue. What plays goes on from the audio last played, faded across
  // the gap; a held tone fades back in when it resumes anyway.
  if (Queued(q) > q.limit) {
    q.read = q.write - kAudioPrime;
    if (!q.holding) {
      StartHold(q);
      q.crossfade = kAudioFade;
    }
  }
}

void DrainAudioQueue(AudioQueue& q, int16_t* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = NextSample(q);
}

void MuteAudioQueue(AudioQueue& q, bool muted) { q.muted = muted; }
