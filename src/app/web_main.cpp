// rcsim in a web page: the desktop program's start-up, frame loop and
// shutdown, driven one step per animation frame of the browser so that the
// page never blocks. The page (web/page.js) turns its query string into the
// command line, packs the world into /data and puts a replay under /replays.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/web/web_backend.h"
#include "run/frame_rate.h"
#include "run/hints.h"
#include "run/open_run.h"
#include "run/pause.h"
#include "run/rewind.h"
#include "run/run_loop.h"
#include "run/take_over.h"

// A test's hook: the page names a frame after which the loop stops, and
// hears when it has stopped there. It may name another and resume.
EM_JS(int32_t, PauseAfterFrame, (),
      { return typeof Module.rcsimPauseAfterFrame == "number" ? Module.rcsimPauseAfterFrame : -1; });
EM_JS(void, TellPaused, (int32_t frame), { Module.rcsimPaused(frame); });

namespace {

constexpr double kEarlyMillis = 2.0;    // an animation frame this early still counts as on time
constexpr double kStallMillis = 250.0;  // behind by more (a hidden tab): pace afresh, do not race
// A timedemo flies frames back to back for this long in each animation
// frame, so that the page still draws and answers between them.
constexpr double kTimedemoSliceMillis = 12.0;

struct PageRun {
  Run run;
  bool calibrating = false;
  CalibrationProgress calibration;
  double frameMillis = 0.0;  // between frames; 0: one frame per animation frame
  double nextDue = 0.0;
  bool timedemo = false;
  double flownMillis = 0.0;  // a timedemo's time inside its frames
};

// The desktop paces in its present hook; a page cannot wait there, so the
// animation frames that come too early are skipped here.
bool FrameDue(PageRun& page) {
  if (page.frameMillis <= 0.0) return true;
  const double now = emscripten_get_now();
  if (now + kEarlyMillis < page.nextDue) return false;
  page.nextDue = now - page.nextDue > kStallMillis ? now + page.frameMillis : page.nextDue + page.frameMillis;
  return true;
}

void BeginCalibration(PageRun& page) {
  RunStartUpUntilCalibration(page.run);
  page.calibrating = true;
}

void BeginFlight(PageRun& page) {
  RunStartUpAfterCalibration(page.run);
  page.calibrating = false;
}

void FinishCalibration(PageRun& page) {
  if (page.calibration.quit) {  // Esc on a calibration screen: the pilot wants out
    SetTextMode(page.run.sim.platform);
    FatalExit("");
  }
  BeginFlight(page);
}

void CalibrationStep(PageRun& page) {
  Simulation& sim = page.run.sim;
  if (CalibrationPass(sim.sticks, sim.platform, page.calibration)) FinishCalibration(page);
}

// Sticks of a known travel are fed their sweep before the first animation
// frame, with nothing presented: the pilot never sees a calibration screen.
// Should the screens want more than the sweep, the rest waits on the pilot.
void CalibrateUnseen(PageRun& page) {
  constexpr int kMostPasses = 64;  // the sweep takes one pass a reading, six in all
  Simulation& sim = page.run.sim;
  const auto present = sim.platform.hooks.present;
  sim.platform.hooks.present = nullptr;
  bool finished = false;
  for (int pass = 0; pass < kMostPasses && !finished; ++pass) {
    finished = CalibrationPass(sim.sticks, sim.platform, page.calibration);
  }
  sim.platform.hooks.present = present;
  if (finished) FinishCalibration(page);
}

// What a learner reads beside the picture, from the flight state the
// telemetry writes: the height, the speed, the throttle, the aircraft's
// distance from the eye, and whether the frame ended in a crash (only a
// crash leaves the reset request set after the flight's update).
void TellFigures(const Simulation& sim) {
  EM_ASM(
      {
        if (Module.rcsimFigures) {
          Module.rcsimFigures({height : $0, speed : $1, throttle : $2, distance : $3, crashed : $4 != 0});
        }
      },
      sim.flightState.positionY, sim.flightState.speed, sim.controls.throttle, sim.camera.GroundDistance,
      sim.flightState.resetRequest != 0);
}

// The flight is over, as the pilot or the replay wanted: the page tells
// this end from a fatal error by the flag.
[[noreturn]] void EndFlight(PageRun& page) {
  emscripten_cancel_main_loop();
  EM_ASM({ Module.rcsimFlightOver = true; });
  std::fputs(RunShutDown(page.run).c_str(), stdout);
  if (page.timedemo) std::fputs(TimedemoReport(page.run.frame, page.flownMillis / 1000.0).c_str(), stdout);
  std::fflush(stdout);
  std::exit(1);  // every run ends with status 1, a flight ended by Esc included
}

// One frame, or in a timedemo a slice of frames of which the browser can
// show only the last: that one alone is presented.
void FlySlice(PageRun& page) {
  Simulation& sim = page.run.sim;
  const auto present = sim.platform.hooks.present;
  if (page.timedemo) sim.platform.hooks.present = nullptr;
  const double start = emscripten_get_now();
  bool paused = false;
  do {
    RunFrame(page.run);
    paused = page.run.frame - 1 == PauseAfterFrame();
  } while (page.timedemo && !sim.quit && !paused && emscripten_get_now() - start < kTimedemoSliceMillis);
  page.flownMillis += emscripten_get_now() - start;
  sim.platform.hooks.present = present;
  if (page.timedemo) PresentScreen(sim.platform);
  TellFigures(sim);
  if (sim.quit) EndFlight(page);
  if (paused) {
    emscripten_pause_main_loop();
    TellPaused(page.run.frame - 1);
  }
}

void AnimationFrame(void* arg) {
  PageRun& page = *static_cast<PageRun*>(arg);
  if (!FrameDue(page)) return;
  if (page.calibrating) {
    CalibrationStep(page);
    return;
  }
  FlySlice(page);
}

PageRun* thePage = nullptr;  // the page's one run, for the page's buttons

}  // namespace

// What the page's buttons call (instance._rcsim_rewind() ...): the keys'
// own effects, for a page without a keyboard. Each acts on the next frame,
// as the key would.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rcsim_rewind() {
  if (thePage) thePage->run.rewindFrames = RewindFrames(thePage->run.sim.flightParameters.FrameTime);
}

EMSCRIPTEN_KEEPALIVE void rcsim_pause() {
  if (!thePage) return;
  if (thePage->run.paused) GoOn(thePage->run);
  else PauseRun(thePage->run);
}

EMSCRIPTEN_KEEPALIVE void rcsim_take_over() {
  if (thePage) TakeOver(thePage->run, thePage->run.frame);
}

// The hint lines in force, one a line, for the page to show beside its
// canvas; a lesson's lines the page shows in full among its messages.
EMSCRIPTEN_KEEPALIVE const char* rcsim_hint_lines() {
  static std::string joined;
  joined.clear();
  if (!thePage) return "";
  for (const std::string& line : HintLinesInForce(thePage->run, false)) joined += line + "\n";
  return joined.c_str();
}
}

int main(int argc, char** argv) {
  auto* page = new PageRun();  // lives as long as the page
  thePage = page;
  Simulation& sim = page->run.sim;
  CommandLine& cl = page->run.commandLine;
  std::string error;
  if (!ParseCommandLine(argc, argv, cl, error)) Refuse(error);
  if (!cl.viewModel.empty()) Refuse("--view: the page flies; look at a model with the desktop program");
  if (!OpenRun(page->run, Backend::kPage, error)) Refuse(error);
  page->frameMillis = cl.timedemo || cl.fps <= 0 ? 0.0 : 1000.0 / cl.fps;
  page->timedemo = cl.timedemo;

  if (sim.sticks.joystickMode > 0) {
    BeginCalibration(*page);
    if (!page->run.replaying && PageSticksHaveKnownTravel()) CalibrateUnseen(*page);
  } else {
    RunStartUpUntilCalibration(page->run);
    BeginFlight(*page);
  }
  emscripten_set_main_loop_arg(AnimationFrame, page, 0, 1);  // 0: on the browser's animation frames
  return 0;
}
