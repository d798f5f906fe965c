#include "run/frame_automation.h"

#include "run/ghost_run.h"
#include "run/lesson_run.h"
#include "run/run.h"
#include "run/stop_signals.h"
#include "sim/keyboard.h"

namespace {

void FeedReplayKeys(Run& run, int32_t frame) {
  if (!run.replaying) return;
  for (uint8_t code : ReplayKeysOf(run.replay, frame)) run.sim.platform.consoleInput.push_back(code);
}

// The end that --frames or a stop signal gives the run comes as an Esc after
// the frame's keys.
void EndAfterFramesOrStop(Run& run, int32_t frame) {
  Simulation& sim = run.sim;
  const bool framesDone = run.commandLine.frames >= 0 && frame + 1 >= run.commandLine.frames;
  if ((framesDone || StopSignalReceived()) && !sim.quit) {
    sim.quit = true;
    sim.keysThisFrame.push_back(kKeyEsc);  // so that the recording ends where this run ended
  }
}

}  // namespace

void AfterFrameShown(Run& run, int32_t frame) {
  WriteOutputsAfterFrameShown(run, frame);
  FeedReplayKeys(run, frame);
}

void AfterFrameFlown(Run& run, int32_t frame) {
  EndAfterFramesOrStop(run, frame);
  HearFrame(run);
  WriteOutputsAfterFrameFlown(run, frame);
  JudgeLessonFrame(run);
  FlyGhostFrame(run);
}
