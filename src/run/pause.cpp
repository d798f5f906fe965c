#include "run/pause.h"

#include "run/hint_band.h"
#include "run/rewind.h"
#include "run/run.h"
#include "run/run_keys.h"

// No frame is heard while paused: the audio out bridges the stall by
// holding the last tone as it dies away, and cross-fades back into the
// first frame flown again (platform/audio_queue.h), so the sound fades out
// and in without a click.

void PauseRun(Run& run) {
  run.paused = true;
  DrawHintBand(run);
}

void GoOn(Run& run) {
  run.paused = false;
  DrawHintBand(run);
}

void PausedPass(Run& run) {
  Platform& platform = run.sim.platform;
  PresentScreen(platform);
  platform.focusLost = false;
  const RunKeysTaken taken = TakeRunKeys(platform.consoleInput);
  platform.consoleInput.clear();
  if (taken.esc) platform.consoleInput.push_back(kKeyEsc);
  if (taken.rewinds > 0) run.rewindFrames = RewindFrames(run.sim.flightParameters.FrameTime);
  if (taken.pauses % 2 == 1 || taken.esc || taken.rewinds > 0) GoOn(run);
}
