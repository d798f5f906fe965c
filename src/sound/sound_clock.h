// The sound's clock: 44100 samples a second, shared out over the frames at
// the pacing rate. 44100 / fps need not be whole, so each frame takes the
// samples up to its own end: the total after n frames is always
// n * 44100 / fps rounded down, and no sample is lost or doubled.
#pragma once

#include <cstdint>

constexpr int kSoundSampleRate = 44100;
constexpr int kUnpacedSoundFps = 30;  // an unpaced loop is heard as if it ran at the default pace

// Samples belonging to frame number frame (0 = first) at fps frames a second.
int SoundSamplesInFrame(int64_t frame, int fps);

// The largest number SoundSamplesInFrame can return for any fps from 1 up.
constexpr int kMaxSoundSamplesPerFrame = kSoundSampleRate;
