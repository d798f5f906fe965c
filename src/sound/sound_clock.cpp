/*
 * Subtracts two rounded-down running totals: at 64 fps, frame 0 gets 689 samples, frame 15 690.
 */
#include "sound/sound_clock.h"

int SoundSamplesInFrame(int64_t frame, int fps) {
  if (fps <= 0) fps = kUnpacedSoundFps;
  if (frame < 0) frame = 0;
  const int64_t end = (frame + 1) * kSoundSampleRate / fps;
  const int64_t start = frame * kSoundSampleRate / fps;
  return static_cast<int>(end - start);
}
