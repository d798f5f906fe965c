// The sound beside the simulation: after each frame's update, the state the
// frame left behind is heard (sim/sound_heard.h), and its samples go to the
// backend's audio out; the --sound-out file writes them too (sound_file.h).
#pragma once

#include <cstdint>
#include <vector>

#include "sound/engine_sound.h"

struct Run;

struct RunSound {
  EngineSound engine;
  int fps = 30;        // the pacing rate that shares the samples out over the frames
  SoundOutput output;  // the volume, and stereo or mono
  int64_t frame = 0;
  std::vector<int16_t> samples;  // this frame's, its channels interleaved
};

// Whether anyone listens: a sound file or an audio out.
bool SoundWanted(Run& run);

// Synthesises the frame just flown into run.sound.samples and plays them.
void HearFrame(Run& run);
