/*
 * Synthesises the engine sound of each frame and plays it, skipping the work when nobody listens.
 */
#include "run/run_sound.h"

#include "run/run.h"
#include "sim/sound_heard.h"
#include "sound/sound_clock.h"

bool SoundWanted(Run& run) { return OpenOutputFile(run, "sound-out") || PlatformPlaysSound(run.sim.platform); }

void HearFrame(Run& run) {
  RunSound& sound = run.sound;
  // Emptied before the check, so an unheard frame leaves no old samples behind.
  sound.samples.clear();
  if (!SoundWanted(run)) return;
  const int count = SoundSamplesInFrame(sound.frame, sound.fps);
  // At 44100 Hz and 30 fps, stereo takes 1470 * 2 = 2940 values.
  sound.samples.resize(static_cast<size_t>(count * sound.output.channels));
  SynthesiseFrame(sound.engine, FrameHeard(run.sim), sound.output, sound.samples.data(), count);
  ++sound.frame;
  PlaySound(run.sim.platform, sound.samples.data(), count, sound.output.channels);
}
