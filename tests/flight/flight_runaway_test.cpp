#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flight/flight_model.h"
#include "flight_harness.h"

namespace {

// Badly tuned parameters make a flight run away within a few frames:
// speeds overflow to infinity, the angle of attack turns to NaN, the Fixed
// positions wrap. Every conversion must stay defined and the state usable.
struct RunawayCase {
  double weight, frameTime, wingArea;
  int16_t throttle, elevator;
};

class RunawayTest : public testing::TestWithParam<std::tuple<FlightModelEntry, RunawayCase>> {};

TEST_P(RunawayTest, StaysDefinedForHundredsOfFrames) {
  const auto& [model, c] = GetParam();
  const FlightModelStep update = model.step;
  Flight f;
  f.parameters.Weight = c.weight;
  f.parameters.FrameTime = c.frameTime;
  f.parameters.WingArea = c.wingArea;
  f.controls.throttle = c.throttle;
  f.controls.elevator = c.elevator;
  f.controls.aileron = 32767;
  f.controls.rudder = -32768;
  f.PlaceAt(100.0);
  for (int frame = 0; frame < 300; ++frame) {
    f.Step(update);
    ASSERT_TRUE(std::isfinite(f.state.speed)) << "frame " << frame;
    ASSERT_TRUE(std::isfinite(f.state.positionY)) << "frame " << frame;
    ASSERT_GE(f.state.positionY, 0.0) << "frame " << frame;
    ASSERT_LT(std::abs(f.state.rollAngle), 3600) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, RunawayTest,
    testing::Combine(testing::ValuesIn(FlightModels()),
                     testing::Values(RunawayCase{24.525, 0.3, 30.0, 100, 0},  // the defaults at full throttle
                                     RunawayCase{1e30, 1e10, 1e20, 32767, 32767},
                                     RunawayCase{-1e300, std::numeric_limits<double>::infinity(), 30.0, -32768, -32768},
                                     RunawayCase{std::numeric_limits<double>::quiet_NaN(), 0.3, 30.0, 200, 5})));

}  // namespace
