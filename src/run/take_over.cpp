/*
 * Ends a replay in mid-run by dropping its remaining lines and clearing run.replaying, which also
 * makes a second call do nothing.
 */
#include "run/take_over.h"

#include <cstdlib>

#include "run/run.h"

namespace {
constexpr int32_t kNoticeFrames = 60;
constexpr int32_t kOfferFrames = 600;
constexpr double kMovedPercent = 10.0;

int16_t AxisCount(const GamePortReading& r, int axis) {
  const int16_t counts[4] = {r.Joy1X, r.Joy1Y, r.Joy2X, r.Joy2Y};
  return counts[axis];
}
}  // namespace

void TakeOver(Run& run, int32_t frame) {
  if (!run.replaying) return;
  DropReplayFrom(run.replay, frame);
  run.replaying = false;
  ShowNotice(run, "you have the controls", kNoticeFrames);
}

bool SticksMovedPast(const Run& run) {
  const StickInput& sticks = run.sim.sticks;
  if (!run.replaying || sticks.joystickMode <= 0 || run.replay.HasPortReadings()) return false;
  // Mode 1 flies 2 axes, mode 2 flies 3, and mode 3 or above all 4.
  const int axes = sticks.joystickMode >= 3 ? 4 : sticks.joystickMode + 1;  // the axes the sticks fly
  for (int axis = 0; axis < axes; ++axis) {
    const double countsPerPercent = sticks.calibration.axes[axis].Scale;
    const int moved = std::abs(AxisCount(sticks.reading, axis) - AxisCount(run.flown.startReading, axis));
    // With a Scale of 5 counts per percent, the stick must move more than 50 counts. An axis whose
    // Scale is zero or less is passed over.
    if (countsPerPercent > 0.0 && moved > kMovedPercent * countsPerPercent) return true;
  }
  return false;
}

void OfferToFlyOn(Run& run, int32_t frame) {
  if (!run.replaying) return;
  // Unlike TakeOver, this keeps the lines of the frame itself, which has been flown from them.
  DropReplayFrom(run.replay, frame + 1);
  run.replaying = false;
  ShowNotice(run, "replay over: fly on, or Esc to quit", kOfferFrames);
}
