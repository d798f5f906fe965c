// --auto-zoom keeps the aircraft in sight: over the demo, with both
// aircraft, every frame that draws it while the zoom can still magnify shows
// it at least the goal across, and the zoom moves at most one step a frame.
// A zoom key of the pilot's holds it for a while.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "run/open_run.h"
#include "run/run_loop.h"
#include "scene/scene_object.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";

std::unique_ptr<::Run> StartDemo(const std::string& model) {
  auto run = std::make_unique<::Run>();
  CommandLine& cl = run->commandLine;
  cl.modelFileName = model;
  cl.joystickMode = 0;
  cl.headless = true;
  cl.dataDir = kWorld;
  cl.replayFile = kWorld + "/demo.rpl";
  cl.autoZoom = true;
  std::string error;
  if (!OpenRun(*run, Backend::kHeadless, error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  RunStartUp(*run);
  return run;
}

// The aircraft's corners on the screen of the frame just drawn: the larger side of their box.
int PixelsAcross(const SceneObject& aircraft) {
  if (aircraft.Hidden) return 0;
  int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
  for (int i = 0; i < aircraft.ProjectedCount; ++i) {
    const ScreenPoint& p = aircraft.ScreenVertices[static_cast<size_t>(i)];
    left = std::min<int>(left, p.x);
    right = std::max<int>(right, p.x);
    top = std::min<int>(top, p.y);
    bottom = std::max<int>(bottom, p.y);
  }
  return std::max(right - left, bottom - top) + 1;
}

class AutoZoomTest : public testing::TestWithParam<const char*> {};

TEST_P(AutoZoomTest, KeepsTheAircraftAtLeastTheGoalAcrossOverTheDemo) {
  const std::filesystem::path started = std::filesystem::current_path();
  auto run = StartDemo(GetParam());
  ASSERT_TRUE(run);
  int drawn = 0, magnified = 0;
  while (!run->sim.quit) {
    const double zoom = run->sim.camera.Zoom;  // the lens of the frame about to be drawn
    const int32_t frame = run->frame;
    RunFrame(*run);
    const int pixels = PixelsAcross(*run->sim.aircraft);
    if (pixels > 0 && zoom > -5.0) {
      ++drawn;
      EXPECT_GE(pixels, kAutoZoomGoalPixels) << GetParam() << ": frame " << frame << " at zoom " << zoom;
    }
    magnified += zoom < -2.0;
    EXPECT_LE(std::fabs(run->sim.camera.Zoom - zoom), 0.5) << "frame " << frame;
  }
  RunShutDown(*run);
  std::filesystem::current_path(started);
  EXPECT_GT(drawn, 500);
  EXPECT_GT(magnified, 100) << "the demo flies far enough out for the zoom to work";
}

INSTANTIATE_TEST_SUITE_P(BothAircraft, AutoZoomTest, testing::Values("TRAINER.POL", "HOVER.POL"));

TEST(AutoZoom, APilotsZoomKeyHoldsIt) {
  const std::filesystem::path started = std::filesystem::current_path();
  auto run = StartDemo("HOVER.POL");
  ASSERT_TRUE(run);
  while (run->sim.camera.Zoom > -3.0 && !run->sim.quit) RunFrame(*run);
  ASSERT_FALSE(run->sim.quit) << "the demo should take the zoom to -3";
  run->sim.platform.consoleInput.push_back('-');  // as the backend leaves the pilot's keys
  RunFrame(*run);
  const double pilots = run->sim.camera.Zoom;
  for (int i = 0; i < 200 && !run->sim.quit; ++i) {
    RunFrame(*run);
    ASSERT_EQ(run->sim.camera.Zoom, pilots) << "frame " << run->frame;
  }
  RunShutDown(*run);
  std::filesystem::current_path(started);
}

}  // namespace
