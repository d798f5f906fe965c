#include "run/run_loop.h"

#include "run/frame_automation.h"
#include "run/frame_rate.h"
#include "run/output_file.h"

void RunStartUpUntilCalibration(Run& run) { StartUpUntilCalibration(run.sim); }

void RunStartUpAfterCalibration(Run& run) {
  StartUpAfterCalibration(run.sim);
  KeepNewOutputs();  // the flight begins: what it writes is worth keeping from here on
}

void RunStartUp(Run& run) {
  StartUp(run.sim);
  KeepNewOutputs();
}

void RunFrame(Run& run) {
  const int32_t frame = run.sim.frameCounter;
  DrawFrame(run.sim);
  AfterFrameShown(run, frame);
  FlyFrame(run.sim);
  AfterFrameFlown(run, frame);
}

std::string RunShutDown(Run& run) {
  Simulation& sim = run.sim;
  const int32_t elapsed =
      static_cast<int32_t>(static_cast<uint32_t>(BiosTicks()) - static_cast<uint32_t>(sim.startTicks));
  SetTextMode(sim.platform);
  CloseOutputs(run);
  return FrameRateReport(sim.frameCounter, elapsed);
}
