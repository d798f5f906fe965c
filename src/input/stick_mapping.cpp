#include "geometry/fixed.h"
#include "geometry/int16_arithmetic.h"
#include "input/sticks.h"

namespace {

// Percent of travel; an axis that never moved on its screen has no scale
// and reads as a centred stick (or a closed throttle).
int16_t Percent(int16_t counts, double scale) { return scale == 0.0 ? 0 : TruncToInt16(counts / scale); }

}  // namespace

void MapSticks(StickInput& sticks, Platform& platform, ControlInputs& controls) {
  ReadSticks(sticks, platform, false);
  const GamePortReading& r = sticks.reading;
  const AxisCalibration* axes = sticks.calibration.axes;
  controls.aileron = Percent(Sub16(r.Joy1X, axes[kJoy1X].Center), axes[kJoy1X].Scale);
  controls.elevator = Percent(Neg16(Sub16(r.Joy1Y, axes[kJoy1Y].Center)), axes[kJoy1Y].Scale);
  if (sticks.joystickMode > 1) {
    controls.rudder = Percent(Neg16(Sub16(r.Joy2X, axes[kJoy2X].Center)), axes[kJoy2X].Scale);
  }
  if (sticks.joystickMode > 2) {
    // Measured from the smallest count: stick forward is full throttle.
    const AxisCalibration& throttle = axes[kJoy2Y];
    const int16_t fromMin = Double16(Sub16(r.Joy2Y, throttle.Min));
    controls.throttle = throttle.Scale == 0.0 ? 0 : TruncToInt16(200.0 - fromMin / throttle.Scale);
  }
}
