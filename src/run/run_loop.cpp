/*
 * Takes a run through start-up, its frames and shutdown. Each frame is drawn before it is flown or
 * rewound, and a flown frame's inputs go into the log from which a rewind flies the flight again.
 */
#include "run/run_loop.h"

#include "run/frame_automation.h"
#include "run/frame_rate.h"
#include "run/output_file.h"
#include "run/pause.h"
#include "run/remembered_calibration.h"
#include "run/rewind.h"

namespace {

void FlyAndLog(Run& run) {
  Simulation& sim = run.sim;
  // Read before FlyFrame, so the log entry bears the number the frame began with.
  const int32_t flown = sim.frameCounter;
  FlyFrame(sim);
  LogFlownFrame(run.flown, flown, sim.keysThisFrame, sim.sticks.joystickMode > 0 ? &sim.sticks.reading : nullptr);
}

}  // namespace

void RunStartUpUntilCalibration(Run& run) { StartUpUntilCalibration(run.sim); }

void RunStartUpAfterCalibration(Run& run) {
  StartUpAfterCalibration(run.sim);
  // Rewinds start from this reading, and SticksMovedPast measures stick travel from it.
  run.flown.startReading = run.sim.sticks.reading;
  KeepNewOutputs();  // the flight begins: what it writes is worth keeping from here on
}

void RunStartUp(Run& run) {
  StartUpUntilCalibration(run.sim);
  CalibrateRunSticks(run);
  StartUpAfterCalibration(run.sim);
  run.flown.startReading = run.sim.sticks.reading;
  KeepNewOutputs();
}

void RunFrame(Run& run) {
  if (run.paused) {
    PausedPass(run);
    return;
  }
  const int32_t frame = run.frame;
  DrawFrame(run.sim);
  AfterFrameShown(run, frame);
  if (run.rewindFrames > 0) RewindInsteadOfFlying(run);
  else FlyAndLog(run);
  AfterFrameFlown(run, frame);
  // Cleared after AfterFrameFlown, which can still see that this frame was a rewind.
  run.rewindFrames = 0;
  // Added unsigned, so the count wraps at 2147483647 instead of overflowing a signed integer.
  run.frame = static_cast<int32_t>(static_cast<uint32_t>(frame) + 1u);
}

std::string RunShutDown(Run& run) {
  Simulation& sim = run.sim;
  const int32_t elapsed =
      static_cast<int32_t>(static_cast<uint32_t>(BiosTicks()) - static_cast<uint32_t>(sim.startTicks));
  SetTextMode(sim.platform);
  CloseOutputs(run);
  return FrameRateReport(run.frame, elapsed);
}
