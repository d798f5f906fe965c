// Taking a replay over in the window: a flight key pressed through SDL's
// own event queue (the dummy video driver) hands the controls to the pilot
// at that frame. The recording holds the replay up to it and the pilot's
// keys after, and replays headless to the same telemetry. A stick of the
// pilot's moved far enough takes over too.

#ifdef RCSIM_HAVE_WINDOW

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/hints.h"
#include "run/open_run.h"
#include "run/run_loop.h"
#include "support/scratch_folder.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";
constexpr int kFrames = 400;
constexpr int kTakeOverFrame = 200;  // past the demo's take-off, before its turns

std::unique_ptr<::Run> OpenDemo(Backend backend, const std::string& replay, const std::string& telemetry,
                                const std::string& record) {
  auto run = std::make_unique<::Run>();
  CommandLine& cl = run->commandLine;
  cl.joystickMode = 0;
  cl.headless = backend == Backend::kHeadless;
  cl.frames = kFrames;
  cl.fps = 0;  // unpaced
  cl.mute = true;
  cl.dataDir = kWorld;
  cl.replayFile = replay;
  cl.outputPaths["telemetry"] = telemetry;
  if (!record.empty()) cl.outputPaths["record"] = record;
  std::string error;
  if (!OpenRun(*run, backend, error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  RunStartUp(*run);
  return run;
}

void Finish(::Run& run, const std::filesystem::path& started) {
  while (!run.sim.quit) RunFrame(run);
  RunShutDown(run);
  CloseRun(run);
  std::filesystem::current_path(started);
}

// The key lines of a replay file, comments and port lines left out.
std::vector<std::string> KeyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  }
  return lines;
}

int FrameOf(const std::string& line) { return std::stoi(line); }

TEST(TakeOver, AFlightKeyInTheWindowHandsTheDemoToThePilot) {
  const ScratchFolder scratch("rcsim-take-over");
  const std::filesystem::path started = std::filesystem::current_path();
  auto window = OpenDemo(Backend::kWindow, kWorld + "/demo.rpl", scratch / "window.csv", scratch / "taken.rpl");
  ASSERT_TRUE(window);
  while (window->frame < kTakeOverFrame) RunFrame(*window);
  EXPECT_TRUE(window->replaying);
  // Typed now, the key is gathered when the next frame is shown.
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = 0;
  SDL_strlcpy(typed.text.text, "e", sizeof typed.text.text);  // throttle down
  ASSERT_EQ(SDL_PushEvent(&typed), 1) << SDL_GetError();
  RunFrame(*window);
  EXPECT_FALSE(window->replaying);
  Finish(*window, started);

  const std::vector<std::string> demo = KeyLines(ReadFile(kWorld + "/demo.rpl"));
  const std::vector<std::string> taken = KeyLines(ReadFile(scratch / "taken.rpl"));
  std::vector<std::string> demoBefore, takenBefore, takenAfter;
  for (const std::string& line : demo) {
    if (FrameOf(line) < kTakeOverFrame) demoBefore.push_back(line);
  }
  for (const std::string& line : taken) (FrameOf(line) < kTakeOverFrame ? takenBefore : takenAfter).push_back(line);
  EXPECT_EQ(takenBefore, demoBefore);
  // The pilot's key, then only the end that --frames gave the run.
  const std::vector<std::string> pilot = {std::to_string(kTakeOverFrame) + " 101", std::to_string(kFrames - 1) + " 27"};
  EXPECT_EQ(takenAfter, pilot);

  auto headless = OpenDemo(Backend::kHeadless, scratch / "taken.rpl", scratch / "headless.csv", "");
  ASSERT_TRUE(headless);
  Finish(*headless, started);
  EXPECT_EQ(ReadFile(scratch / "headless.csv"), ReadFile(scratch / "window.csv"));
  EXPECT_NE(ReadFile(scratch / "headless.csv").size(), 0u);
}

TEST(TakeOver, TheDemoInTheWindowEndsWithTheOfferToFlyOn) {
  const ScratchFolder scratch("rcsim-fly-on");
  const std::filesystem::path started = std::filesystem::current_path();
  auto window = OpenDemo(Backend::kWindow, kWorld + "/demo.rpl", scratch / "window.csv", "");
  ASSERT_TRUE(window);
  window->commandLine.frames = 1000;  // the demo presses Esc in frame 949
  while (window->frame < 990 && !window->sim.quit) RunFrame(*window);
  EXPECT_FALSE(window->sim.quit);
  EXPECT_FALSE(window->replaying);
  EXPECT_EQ(HintLinesInForce(*window), std::vector<std::string>{"replay over: fly on, or Esc to quit"});
  Finish(*window, started);
}

}  // namespace

#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "run/open_run.h"
#include "run/run_loop.h"

namespace {

// The pilot's own sticks live beside a replay: moved a tenth of their
// travel, they take it over; less than that, they do not.
TEST(TakeOver, AStickMovedPastATenthOfItsTravelTakesTheReplayOver) {
  for (const int16_t moved : {int16_t{150}, int16_t{250}}) {
    const std::filesystem::path started = std::filesystem::current_path();
    auto run = std::make_unique<::Run>();
    CommandLine& cl = run->commandLine;
    cl.joystickMode = 0;
    cl.headless = true;
    cl.frames = 400;
    cl.dataDir = std::string(RCSIM_SOURCE_DIR) + "/data";
    cl.replayFile = cl.dataDir + "/demo.rpl";
    std::string error;
    ASSERT_TRUE(OpenRun(*run, Backend::kHeadless, error)) << error;
    RunStartUp(*run);
    // Sticks calibrated over 100 to 2000 counts (19 counts a percent) and read centred.
    StickInput& sticks = run->sim.sticks;
    sticks.joystickMode = 3;
    for (AxisCalibration& axis : sticks.calibration.axes) axis = {100, 2000, 1050, 19.0};
    GamePortReading centred{1050, 1050, 1050, 1050, 0, 0, 0, 0};
    run->flown.startReading = sticks.reading = centred;
    int16_t elevator = 1050;
    sticks.readPort = [&elevator, centred](Platform&, int16_t, bool, GamePortReading& reading) {
      reading = centred;
      reading.Joy1Y = elevator;
    };
    while (run->frame < 100) RunFrame(*run);
    EXPECT_TRUE(run->replaying);
    elevator = static_cast<int16_t>(1050 + moved);
    RunFrame(*run);  // read in this frame's flight, looked at before the next frame's keys
    RunFrame(*run);
    EXPECT_EQ(run->replaying, moved < 190) << moved << " counts";  // 190 counts: a tenth of the travel
    run->sim.quit = true;
    RunShutDown(*run);
    std::filesystem::current_path(started);
  }
}

}  // namespace
