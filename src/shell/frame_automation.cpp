#include "shell/frame_automation.h"

#include <cstdio>
#include <string>

#include "platform/png_file.h"
#include "shell/keyboard.h"
#include "shell/simulator.h"
#include "shell/stop_signals.h"

namespace {

void DumpFrame(Simulator& sim, int32_t frame) {
  const std::string& dir = sim.commandLine.dumpDir;
  if (dir.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
  std::string error;
  if (!WriteIndexedPng(dir + name, sim.platform.screen, kScreenWidth, kScreenHeight, sim.platform.colourRegisters,
                       error)) {
    FatalExit("rcsim: " + error + "\n");
  }
}

void FeedReplayKeys(Simulator& sim, int32_t frame) {
  if (!sim.replaying) return;
  for (uint8_t code : ReplayKeysOf(sim.replay, frame)) sim.platform.consoleInput.push_back(code);
}

// The end that --frames or a stop signal gives the run comes as an Esc after
// the frame's keys.
void EndAfterFramesOrStop(Simulator& sim, int32_t frame) {
  const bool framesDone = sim.commandLine.frames >= 0 && frame + 1 >= sim.commandLine.frames;
  if ((framesDone || StopSignalReceived()) && !sim.quit) {
    sim.quit = true;
    sim.keysThisFrame.push_back(kKeyEsc);  // so that the recording ends where this run ended
  }
}

}  // namespace

void AfterFrameShown(Simulator& sim, int32_t frame) {
  DumpFrame(sim, frame);
  FeedReplayKeys(sim, frame);
}

void AfterFrameFlown(Simulator& sim, int32_t frame) {
  EndAfterFramesOrStop(sim, frame);
  RecordKeys(sim.recorder, frame, sim.keysThisFrame);
  WriteTelemetryRow(sim.telemetry, frame, sim.controls, sim.flightState, sim.camera, sim.aircraft);
  HearFrame(sim);
}
