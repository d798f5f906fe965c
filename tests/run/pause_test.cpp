// A pause changes nothing of the flight: the frames and telemetry of a
// flight paused twice, with keys pressed while it stood still, are those of
// the same flight unpaused.

#include <gtest/gtest.h>
#ifdef RCSIM_HAVE_WINDOW
#include <SDL.h>
#endif

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/open_run.h"
#include "run/run_loop.h"
#include "support/scratch_folder.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";
constexpr int kFrames = 300;

// The pilot's hands, as a backend's present hook: before the given
// presentations, the given keys are waiting.
struct Hands {
  int presented = 0;
  std::vector<std::pair<int, std::string>> keys;
};

void PresentWithHands(Platform& platform) {
  Hands& hands = *static_cast<Hands*>(platform.hooks.displayState.get());
  for (const auto& [at, codes] : hands.keys) {
    if (at == hands.presented) platform.consoleInput.insert(platform.consoleInput.end(), codes.begin(), codes.end());
  }
  ++hands.presented;
}

// The demo flown headless; returns the presentations it took.
int FlyDemo(const std::string& folder, std::vector<std::pair<int, std::string>> keys) {
  const std::filesystem::path started = std::filesystem::current_path();
  auto run = std::make_unique<::Run>();
  CommandLine& cl = run->commandLine;
  cl.joystickMode = 0;
  cl.headless = true;
  cl.frames = kFrames;
  cl.dataDir = kWorld;
  cl.replayFile = kWorld + "/demo.rpl";
  cl.outputPaths["telemetry"] = folder + "/flight.csv";
  cl.outputPaths["dump-frames"] = folder + "/frames";
  std::filesystem::create_directories(folder);
  std::string error;
  if (!OpenRun(*run, Backend::kHeadless, error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  auto hands = std::make_shared<Hands>();
  hands->keys = std::move(keys);
  run->sim.platform.hooks.displayState = hands;
  run->sim.platform.hooks.present = PresentWithHands;
  RunStartUp(*run);
  int pausedPasses = 0;
  while (!run->sim.quit) {
    pausedPasses += run->paused;
    RunFrame(*run);
  }
  RunShutDown(*run);
  std::filesystem::current_path(started);
  return pausedPasses;
}

TEST(Pause, AFlightPausedTwiceFliesAsOneUnpaused) {
  const ScratchFolder scratch("rcsim-pause");
  FlyDemo(scratch / "straight", {});
  // P in the climb, a throttle key and a cursor key while it stands, P again;
  // later P and p at once (paused and on again in one frame), then P and, while
  // paused, P with an i after it.
  const int paused =
      FlyDemo(scratch / "paused",
              {{40, "p"}, {45, "d"}, {46, std::string{'\0', 72}}, {52, "P"}, {150, "Pp"}, {200, "P"}, {205, "Pi"}});
  EXPECT_EQ(paused, 12 + 5);  // presentations 41 to 52, and 201 to 205
  EXPECT_EQ(ReadFile(scratch / "paused/flight.csv"), ReadFile(scratch / "straight/flight.csv"));
  std::vector<std::string> frames;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path() / "straight/frames")) {
    frames.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
  for (const std::string& frame : frames) {
    ASSERT_EQ(ReadFile(scratch / ("paused/frames/" + frame)), ReadFile(scratch / ("straight/frames/" + frame)))
        << frame;
  }
}

#ifdef RCSIM_HAVE_WINDOW
// The window loses the keyboard (an SDL window event, as the window system
// sends it): the run pauses, unless told not to.
TEST(Pause, TheWindowPausesWhenItLosesTheKeyboard) {
  for (const bool pauses : {true, false}) {
    const std::filesystem::path started = std::filesystem::current_path();
    auto run = std::make_unique<::Run>();
    CommandLine& cl = run->commandLine;
    cl.joystickMode = 0;
    cl.fps = 0;
    cl.mute = true;
    cl.dataDir = kWorld;
    cl.pauseOnFocusLoss = pauses;
    std::string error;
    ASSERT_TRUE(OpenRun(*run, Backend::kWindow, error)) << error;
    RunStartUp(*run);
    RunFrame(*run);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&lost), 1) << SDL_GetError();
    RunFrame(*run);
    EXPECT_EQ(run->paused, pauses);
    EXPECT_EQ(run->frame, 2);
    RunFrame(*run);
    EXPECT_EQ(run->frame, pauses ? 2 : 3);
    run->sim.quit = true;
    RunShutDown(*run);
    CloseRun(*run);
    std::filesystem::current_path(started);
  }
}
#endif

}  // namespace
