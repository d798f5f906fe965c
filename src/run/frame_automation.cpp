#include "run/frame_automation.h"

#include <vector>

#include "run/auto_zoom.h"
#include "run/ghost_run.h"
#include "run/hint_band.h"
#include "run/lesson_run.h"
#include "run/pause.h"
#include "run/rewind.h"
#include "run/run.h"
#include "run/run_keys.h"
#include "run/stop_signals.h"
#include "run/take_over.h"
#include "sim/keyboard.h"

namespace {

// The keys the backend gathered are the pilot's: the run's own keys are
// taken out, and a flight key takes a replay over.
void TakePilotKeys(Run& run, int32_t frame) {
  Platform& platform = run.sim.platform;
  const RunKeysTaken taken = TakeRunKeys(platform.consoleInput);
  if (taken.rewinds > 0) run.rewindFrames = RewindFrames(run.sim.flightParameters.FrameTime);
  if (taken.pauses % 2 == 1 || (platform.focusLost && run.commandLine.pauseOnFocusLoss)) PauseRun(run);
  platform.focusLost = false;
  if (taken.flightKey || SticksMovedPast(run)) TakeOver(run, frame);
  if (taken.zoomKey) HoldAutoZoom(run);
}

// The codes of a frame up to its first Esc (a 27 that is no extended key's
// scan code); stops tells whether there was one.
std::vector<uint8_t> CodesBeforeEsc(const std::vector<uint8_t>& codes, bool& stops) {
  stops = false;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == kKeyExtended) ++i;
    else if (codes[i] == kKeyEsc) {
      stops = true;
      return {codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(i)};
    }
  }
  return codes;
}

void FeedReplay(Run& run, int32_t frame) {
  if (!run.replaying) return;
  std::vector<uint8_t> codes = ReplayKeysOf(run.replay, frame);
  bool stops = false;
  // In the window a replay that ends its flight ends with the offer to fly
  // on; a timedemo ends where its replay does.
  if (run.backend == Backend::kWindow && !run.commandLine.timedemo) codes = CodesBeforeEsc(codes, stops);
  for (uint8_t code : codes) run.sim.platform.consoleInput.push_back(code);
  if (const int32_t frames = ReplayRewindOf(run.replay, frame)) run.rewindFrames = frames;
  if (stops) OfferToFlyOn(run, frame);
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
  TakePilotKeys(run, frame);
  FeedReplay(run, frame);
  KeepAircraftInSight(run);
}

void AfterFrameFlown(Run& run, int32_t frame) {
  EndAfterFramesOrStop(run, frame);
  if (run.rewindFrames == 0) HearFrame(run);
  WriteOutputsAfterFrameFlown(run, frame);
  JudgeLessonFrame(run);
  FlyGhostFrame(run);
  FollowFlightForHints(run);
  DrawHintBand(run);
}
