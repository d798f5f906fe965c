#include "run/rewind.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "run/run.h"

namespace {

constexpr int32_t kNoticeFrames = 60;
constexpr double kRewindFlightSeconds = 15.0;  // 150 frames of 0.1
constexpr int32_t kMostRewindFrames = 100000;

// Sound is made for a frame flown again as it was made the first time, for
// a device that stays silent meanwhile.
void PlayNothing(Platform&, const int16_t*, int, int) {}

}  // namespace

int32_t RewindFrames(double frameTime) {
  if (!(frameTime > 0.0)) return 150;  // a frame time that flies nothing: the bundled stretch
  const double frames = std::round(kRewindFlightSeconds / frameTime);
  return frames >= kMostRewindFrames ? kMostRewindFrames : std::max(1, static_cast<int32_t>(frames));
}

void FlyAgainTo(Run& run, int32_t to) {
  Simulation& sim = run.sim;
  const PlatformHooks liveHooks = sim.platform.hooks;
  const StickInput liveSticks = sim.sticks;  // calibrated already: its screens are not shown again
  const std::deque<uint8_t> waiting = sim.platform.consoleInput;
  std::vector<uint32_t> band = std::move(sim.platform.band);
  const std::string modelFileName = sim.modelFileName;
  const std::vector<std::string> addedScenery = sim.addedScenery;  // a lesson's poles stand again
  const int32_t startTicks = sim.startTicks;
  const FlightLog& log = run.flown;
  to = std::clamp(to, 0, static_cast<int32_t>(log.frames.size()));

  sim = Simulation{};
  sim.modelFileName = modelFileName;
  sim.addedScenery = addedScenery;
  sim.platform.hooks.playSound = liveHooks.playSound ? PlayNothing : nullptr;
  sim.sticks = liveSticks;
  sim.sticks.onReading = nullptr;
  sim.sticks.reading = log.startReading;  // what a source that gives no reading leaves in force
  sim.sticks.readPort = [&run](Platform&, int16_t, bool, GamePortReading& reading) {
    const LoggedFrame& logged = run.flown.frames[static_cast<size_t>(run.sim.frameCounter)];
    if (logged.sticksRead) reading = logged.reading;
  };
  StartUpUntilCalibration(sim);
  StartUpAfterCalibration(sim);
  run.sound.engine = EngineSound{};
  run.sound.frame = 0;
  for (int32_t frame = 0; frame < to; ++frame) {
    DrawFrame(sim);
    for (uint8_t code : log.frames[static_cast<size_t>(frame)].keys) sim.platform.consoleInput.push_back(code);
    FlyFrame(sim);
    HearFrame(run);
  }

  sim.platform.hooks = liveHooks;
  sim.platform.consoleInput = waiting;
  sim.platform.band = std::move(band);
  sim.sticks.readPort = liveSticks.readPort;
  sim.sticks.onReading = liveSticks.onReading;
  sim.startTicks = startTicks;
  sim.keysThisFrame.clear();  // this frame took no keys
  run.sound.samples.clear();  // nor made any sound
  ForgetFramesFrom(run.flown, to);
}

void RewindInsteadOfFlying(Run& run) {
  const int32_t back = std::min(run.rewindFrames, run.sim.frameCounter);
  FlyAgainTo(run, run.sim.frameCounter - back);
  ShowNotice(run, "rewound " + RewindWords(run), kNoticeFrames);
  run.hints.crashedUntil = 0;
}
