// The crash's view, in process: the frame whose update ends in a crash
// leaves the view's diagonal at 3.0, and the next frame's transforms see
// the scene through it before the reset block puts the view back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "run/open_run.h"
#include "run/run_loop.h"
#include "support/fixture_world.h"

namespace {

const std::string kFixtures = std::string(RCSIM_FIXTURES) + "/e2e_flight/";

TEST(CrashView, TheFrameAfterACrashIsTransformedThroughTheCrashView) {
  const std::string world = WriteFixtureWorld("crash-view");
  for (const char* extension : {".POL", ".FM"}) {
    std::filesystem::copy_file(kFixtures + "FLYER" + extension, world + "/FLYER" + extension);
  }
  const std::filesystem::path started = std::filesystem::current_path();
  auto run = std::make_unique<::Run>();
  run->commandLine.modelFileName = "FLYER.POL";
  run->commandLine.joystickMode = 0;
  run->commandLine.headless = true;
  run->commandLine.frames = 160;
  run->commandLine.dataDir = world;
  run->commandLine.replayFile = kFixtures + "whole_flight.rpl";
  std::string error;
  ASSERT_TRUE(OpenRun(*run, Backend::kHeadless, error)) << error;
  RunStartUp(*run);
  const Simulation& sim = run->sim;

  // A crash is the one update that leaves the reset request standing.
  while (!sim.quit && sim.flightState.resetRequest == 0) RunFrame(*run);
  ASSERT_FALSE(sim.quit) << "the whole flight never crashed";
  const Matrix view = sim.camera.ViewMatrix;
  for (int i : {0, 5, 10}) EXPECT_EQ(view[i], 3 * kFixedOne) << "view element " << i;
  const Matrix placement = sim.aircraft->Placement;

  RunFrame(*run);
  Matrix expected;
  MultiplyMatrix(view, placement, expected);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sim.aircraft->XformMatrix[i], expected[i]) << "element " << i;
  std::filesystem::current_path(started);
}

}  // namespace
