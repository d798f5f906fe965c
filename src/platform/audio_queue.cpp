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

struct Pair {
  int32_t left = 0, right = 0;
};

Pair NextHeld(AudioQueue& q) {
  if (q.holdSpan == 0) return {};
  const int16_t* held = q.history[(q.holdEnd - 1 - q.holdBack) % kAudioHistory];
  const int32_t gain = q.holdGain >> 15;
  const Pair value{(held[0] * gain) >> 15, (held[1] * gain) >> 15};
  if (q.holdBack + q.holdDirection >= q.holdSpan || q.holdBack + q.holdDirection < 0)
    q.holdDirection = -q.holdDirection;
  if (q.holdSpan > 1) q.holdBack += q.holdDirection;
  q.holdGain -= q.holdGain >> 13;  // about 0.2 s to fade by e in a long stall
  return value;
}

void NextSample(AudioQueue& q, int16_t* out) {
  if (q.holding && Queued(q) >= kAudioPrime) {
    q.holding = false;
    q.crossfade = kAudioFade;
  } else if (!q.holding && Queued(q) == 0) {  // the frame is late: hold the tone
    q.holding = true;
    StartHold(q);
  }
  Pair value;
  if (q.holding) {
    value = NextHeld(q);
  } else {
    const int16_t* fresh = q.ring[q.read++ % kAudioRing];
    value = {fresh[0], fresh[1]};
    if (q.crossfade > 0) {
      const Pair held = NextHeld(q);
      const int32_t f = q.crossfade;
      value.left = (value.left * (kAudioFade - f) + held.left * f) / kAudioFade;
      value.right = (value.right * (kAudioFade - f) + held.right * f) / kAudioFade;
      --q.crossfade;
    }
    int16_t* kept = q.history[q.played++ % kAudioHistory];
    kept[0] = static_cast<int16_t>(value.left);
    kept[1] = static_cast<int16_t>(value.right);
  }
  q.muteGain = q.muted ? std::max(0, q.muteGain - 128) : std::min(32768, q.muteGain + 128);
  out[0] = static_cast<int16_t>((value.left * q.muteGain) >> 15);
  out[1] = static_cast<int16_t>((value.right * q.muteGain) >> 15);
}

}  // namespace

uint32_t QueuedSamples(const AudioQueue& queue) { return Queued(queue); }

void QueueSamples(AudioQueue& q, const int16_t* samples, int count, int channels) {
  if (count <= 0) return;
  const uint32_t width = channels == 1 ? 1u : 2u;
  const auto taken = std::min(static_cast<uint32_t>(count), kAudioLongestFrame);  // a longer frame keeps its end
  samples += (static_cast<uint32_t>(count) - taken) * width;
  // Three frames: a late frame and the early one that catches up on it are both kept.
  q.limit = std::max(kAudioLimit, 3 * taken + kAudioPrime);
  for (uint32_t i = 0; i < taken; ++i) {  // mono is heard in both ears
    int16_t* slot = q.ring[q.write++ % kAudioRing];
    slot[0] = samples[i * width];
    slot[1] = samples[i * width + width - 1];
  }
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
  for (int i = 0; i < count; ++i) NextSample(q, out + 2 * i);
}

void MuteAudioQueue(AudioQueue& q, bool muted) { q.muted = muted; }
