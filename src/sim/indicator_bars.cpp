#include "sim/indicator_bars.h"

#include "geometry/fixed.h"
#include "raster/primitives.h"

namespace {
constexpr int16_t kTallestBar = 199;
constexpr int16_t kBarFoot = 199;

void DrawBar(uint8_t* renderTarget, int16_t x, int16_t height, int16_t colour) {
  // A bar of no height shows nothing; testing it here also keeps 199 - height
  // from wrapping in 16 bits for values far below zero.
  if (height <= 0) return;
  // x + 3: FillRect leaves out its last column, so each bar is two pixels wide.
  FillRect(renderTarget, x, static_cast<int16_t>(kBarFoot - height), static_cast<int16_t>(x + 3), kBarFoot, colour);
}
}  // namespace

int16_t BarHeight(double value) {
  int16_t v = TruncToInt16(value);
  return v > kTallestBar ? kTallestBar : v;
}

void DrawIndicatorBars(uint8_t* renderTarget, const FlightState& flight, double groundDistance,
                       const ControlInputs& controls) {
  DrawBar(renderTarget, 6, BarHeight(flight.positionY / 50.0), 2);
  DrawBar(renderTarget, 9, BarHeight(groundDistance / 50.0), 3);
  DrawBar(renderTarget, 317, BarHeight(flight.speed * 10.0), 4);
  DrawBar(renderTarget, 320, BarHeight(controls.throttle), 6);
}
