// A recorded flight flown alongside the pilot's with --ghost: the pilot's
// flight, telemetry and sound stay what they are without it, and the frames
// differ exactly where the ghost's purple aircraft is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "run/ghost_run.h"
#include "support/bundled_world.h"
#include "support/fixture_world.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kFrames = 300;

std::vector<uint8_t> Frame(const std::string& folder, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(folder + name, pixels, width, height, error)) << error;
  return pixels;
}

bool ShowsGhostPaint(const std::vector<uint8_t>& pixels) {
  return std::any_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p >= kGhostHue && p < kGhostHue + 6; });
}

TEST(GhostRun, LeavesThePilotsFlightAndSoundAsTheyAreAndShowsInTheFrames) {
  ScratchFolder folder;
  const std::string world = BundledWorld();
  auto fly = [&](const std::string& name, const std::string& ghost) {
    const RunResult run =
        RunSimulator("--headless -0 --data " + world + " --replay " + world + "/demo.rpl --frames " +
                     std::to_string(kFrames) + " --telemetry " + (folder / name) + ".csv --sound-out " +
                     (folder / name) + ".wav --dump-frames " + (folder / name) + ghost);
    EXPECT_EQ(run.status, 1) << run.output;
  };
  fly("alone", "");
  fly("ghost", " --ghost " + world + "/lessons/circuit.rpl");
  EXPECT_EQ(ReadFile(folder / "alone.csv"), ReadFile(folder / "ghost.csv"));
  EXPECT_EQ(ReadFile(folder / "alone.wav"), ReadFile(folder / "ghost.wav"));

  int differing = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const std::vector<uint8_t> alone = Frame(folder / "alone", frame), ghost = Frame(folder / "ghost", frame);
    ASSERT_FALSE(ShowsGhostPaint(alone)) << frame;  // so that its paint marks the ghost alone
    EXPECT_EQ(alone != ghost, ShowsGhostPaint(ghost)) << frame;
    differing += alone != ghost;
  }
  EXPECT_GT(differing, kFrames / 10);  // the ghost takes off beside the pilot's aircraft and stays in view a while
}

TEST(GhostRun, ARefusedGhostReplayIsNamedInOneLine) {
  ScratchFolder folder;
  WriteFile(folder / "bad.rpl", "0 100\nx\n");
  const RunResult run =
      RunSimulator("--headless -0 --data " + BundledWorld() + " --frames 2 --ghost " + (folder / "bad.rpl"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "rcsim: " + (folder / "bad.rpl") + ":2: \"x\" is not a frame number\n");
}

// A rewind takes the ghost back with the pilot: the picture drawn after a
// rewind to frame 100 is the very picture drawn at frame 100 the first time,
// the ghost where it stood then.
TEST(GhostRun, ARewindTakesTheGhostBackToo) {
  ScratchFolder folder;
  const std::string world = BundledWorld();
  WriteText(folder / "session.rpl", ReadFile(world + "/demo.rpl") + "250 rewind 150\n");
  const RunResult run =
      RunSimulator("--headless -0 --data " + world + " --replay " + (folder / "session.rpl") +
                   " --frames 300 --dump-frames " + (folder / "frames") + " --ghost " + world + "/lessons/circuit.rpl");
  EXPECT_EQ(run.status, 1) << run.output;
  const std::vector<uint8_t> first = Frame(folder / "frames", 100);
  ASSERT_TRUE(ShowsGhostPaint(first)) << "the ghost is not in view: the frames show nothing of it";
  EXPECT_EQ(Frame(folder / "frames", 251), first);
}

}  // namespace
