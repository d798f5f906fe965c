// The sound beside the simulation: after each frame's update, the state the
// frame left behind is heard, and its samples go to the backend's audio out
// and to the --sound-out file. Nothing here writes back into the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/sound_file.h"
#include "sound/engine_sound.h"

struct Simulator;

struct FlightSound {
  EngineSound engine;
  SoundFile file;
  int fps = 30;      // the pacing rate that shares the samples out over the frames
  int volume = 100;  // 0 to 100
  int64_t frame = 0;
  std::vector<int16_t> samples;  // this frame's
};

// Whether anyone listens: a sound file or an audio out.
bool SoundWanted(const Simulator& simulator);

// What the synthesiser hears of the frame just flown.
SoundFrame FrameHeard(const Simulator& simulator);

// Synthesises the frame just flown and hands its samples on.
void HearFrame(Simulator& simulator);
