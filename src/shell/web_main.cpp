// rcsim in a web page: the desktop program's start-up, frame loop and
// shutdown, driven one step per animation frame of the browser so that the
// page never blocks. The page (web/page.js) turns its query string into the
// command line, packs the world into /data and puts a replay under /replays.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/web_backend.h"
#include "shell/simulator.h"
#include "shell/stick_setup.h"

namespace {

constexpr const char* kWorldFolder = "/data";  // where the page's files are packed
constexpr double kEarlyMillis = 2.0;           // an animation frame this early still counts as on time
constexpr double kStallMillis = 250.0;         // behind by more (a hidden tab): pace afresh, do not race

struct PageRun {
  Simulator sim;
  bool calibrating = false;
  CalibrationProgress calibration;
  double frameMillis = 0.0;  // between frames; 0: one frame per animation frame
  double nextDue = 0.0;
  int32_t pauseAfterFrame = -1;  // a test's hook: stop the loop once this frame has run
};

[[noreturn]] void Refuse(const std::string& message) {
  std::printf("rcsim: %s\n", message.c_str());
  std::fflush(stdout);
  std::exit(1);
}

// The files a run writes would be lost with the page, so the page takes no
// option that writes one.
void RefuseFileOutputs(const CommandLine& cl) {
  if (!cl.dumpDir.empty()) Refuse("--dump-frames: a page cannot keep files; use the desktop program");
  if (!cl.recordFile.empty()) Refuse("--record: a page cannot keep files; use the desktop program");
  if (!cl.telemetryFile.empty()) Refuse("--telemetry: a page cannot keep files; use the desktop program");
}

// A replay flies by its own readings, or by its keys alone: it never waits
// on a calibration screen for a gamepad.
void ChooseSticks(Simulator& sim) {
  sim.sticks.JoystickMode = sim.commandLine.JoystickMode;
  if (sim.sticks.JoystickMode > 0 && !sim.replaying) {
    InstallWebGamePort(sim.platform);  // the page's gamepads, with the calibration screens
  } else {
    SetUpSticks(sim);  // the replay's readings, or the keyboard alone
  }
}

// The desktop paces in its present hook; a page cannot wait there, so the
// animation frames that come too early are skipped here.
bool FrameDue(PageRun& run) {
  if (run.frameMillis <= 0.0) return true;
  const double now = emscripten_get_now();
  if (now + kEarlyMillis < run.nextDue) return false;
  run.nextDue = now - run.nextDue > kStallMillis ? now + run.frameMillis : run.nextDue + run.frameMillis;
  return true;
}

void BeginCalibration(PageRun& run) {
  RunStartUpUntilCalibration(run.sim);
  run.calibrating = true;
  run.sim.calibrating = true;
}

void BeginFlight(PageRun& run) {
  RunStartUpAfterCalibration(run.sim);
  run.calibrating = false;
}

void CalibrationStep(PageRun& run) {
  Simulator& sim = run.sim;
  if (!CalibrationPass(sim.sticks, sim.platform, run.calibration)) return;
  sim.calibrating = false;
  if (run.calibration.quit) {  // Esc on a calibration screen: the pilot wants out
    SetTextMode(sim.platform);
    FatalExit("");
  }
  BeginFlight(run);
}

// The flight is over, as the pilot or the replay wanted: the page tells
// this end from a fatal error by the flag.
[[noreturn]] void EndFlight(Simulator& sim) {
  emscripten_cancel_main_loop();
  EM_ASM({ Module.rcsimFlightOver = true; });
  std::fputs(RunShutDown(sim).c_str(), stdout);
  std::fflush(stdout);
  std::exit(1);  // the simulator has always ended with status 1
}

void AnimationFrame(void* arg) {
  PageRun& run = *static_cast<PageRun*>(arg);
  if (!FrameDue(run)) return;
  if (run.calibrating) {
    CalibrationStep(run);
    return;
  }
  Simulator& sim = run.sim;
  RunFrame(sim);
  if (sim.quit) EndFlight(sim);
  if (sim.frameCounter - 1 == run.pauseAfterFrame) {
    emscripten_pause_main_loop();
    EM_ASM({ Module.rcsimPaused($0); }, run.pauseAfterFrame);
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto* run = new PageRun();  // lives as long as the page
  Simulator& sim = run->sim;
  CommandLine& cl = sim.commandLine;
  std::string error;
  if (!ParseCommandLine(argc, argv, cl, error)) Refuse(error);
  RefuseFileOutputs(cl);
  const std::string world = cl.dataDir.empty() ? kWorldFolder : cl.dataDir;
  std::error_code ec;
  std::filesystem::current_path(world, ec);
  if (ec) Refuse(world + ": cannot enter the data folder: " + ec.message());
  if (!cl.replayFile.empty()) {
    if (!LoadReplay(cl.replayFile, sim.replay, error)) Refuse(error);
    sim.replaying = true;
  }
  OpenWebBackend(sim.platform);
  ChooseSticks(sim);
  run->frameMillis = cl.timedemo || cl.fps <= 0 ? 0.0 : 1000.0 / cl.fps;
  run->pauseAfterFrame = EM_ASM_INT({ return typeof Module.rcsimPauseAfterFrame == "number" ? Module.rcsimPauseAfterFrame : -1; });

  if (sim.sticks.JoystickMode > 0) {
    BeginCalibration(*run);
  } else {
    RunStartUpUntilCalibration(sim);
    BeginFlight(*run);
  }
  emscripten_set_main_loop_arg(AnimationFrame, run, 0, 1);  // 0: on the browser's animation frames
  return 0;
}
