#include "run/auto_zoom.h"

#include <algorithm>

#include "run/run.h"
#include "sim/keyboard.h"

namespace {

constexpr int32_t kHeldFrames = 300;  // 10 s at 30 frames a second
// The zoom steps in before the aircraft shrinks to the goal, and back out
// only as far as keeps it well above the goal: no step to and fro.
constexpr double kStepInBelow = kAutoZoomGoalPixels * 1.5;
constexpr double kStepOutAbove = kAutoZoomGoalPixels * 3.0;
constexpr double kZoomStep = 0.5;
constexpr double kMostMagnified = -5.0;
constexpr double kWidestAuto = -2.0;  // the zoom a flight starts with: out no further

}  // namespace

int ProjectedPixels(const SceneObject& object) {
  if (object.Hidden || object.ProjectedCount <= 0) return 0;
  int16_t left = object.ScreenVertices[0].x, right = left;
  int16_t top = object.ScreenVertices[0].y, bottom = top;
  for (int i = 1; i < object.ProjectedCount; ++i) {
    const ScreenPoint& p = object.ScreenVertices[static_cast<size_t>(i)];
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return std::max(right - left, bottom - top) + 1;
}

void HoldAutoZoom(Run& run) { run.autoZoom.heldUntil = run.frame + kHeldFrames; }

void KeepAircraftInSight(Run& run) {
  if (!run.autoZoom.on || run.frame < run.autoZoom.heldUntil || !run.sim.aircraft) return;
  const int pixels = ProjectedPixels(*run.sim.aircraft);
  if (pixels == 0) return;  // out of sight or too near to draw: nothing to measure
  const double zoom = run.sim.camera.Zoom;
  const double magnification = -zoom;  // the picture's size is in proportion to it
  if (pixels < kStepInBelow && zoom > kMostMagnified) {
    run.sim.platform.consoleInput.push_back(kKeyPlus);
  } else if (zoom < kWidestAuto && pixels * (magnification - kZoomStep) / magnification > kStepOutAbove) {
    run.sim.platform.consoleInput.push_back(kKeyMinus);
  }
}
