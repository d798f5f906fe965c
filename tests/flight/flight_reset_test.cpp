#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "flight/flight_model.h"
#include "flight_harness.h"

namespace {

constexpr Fixed One = kFixedOne;

class ResetStepTest : public testing::TestWithParam<FlightModelEntry> {};

// The reset restarts the aircraft at its start with the view's rotation and
// touches nothing else: the shadow keeps the last pose for that frame.
TEST_P(ResetStepTest, RestartsAtTheStartThenFliesOn) {
  Flight f;
  for (int i = 0; i < 16; ++i) {
    f.view[i] = 1000 * i + 17;
    f.state.aircraftPose[i] = -500 * i;
  }
  f.aircraft.StartPosition[0] = 1 * One;
  f.aircraft.StartPosition[1] = 200 * One;
  f.aircraft.StartPosition[2] = -3 * One;
  f.aircraft.StepAngles[0] = 4;
  f.aircraft.StepAngles[1] = 5;
  f.aircraft.StepAngles[2] = 6;
  f.state.resetRequest = 1;
  f.state.speed = 5.0;
  f.state.angleOfAttack = 2.0;
  f.state.rollAngle = 70;
  f.state.positionX = 11.0;
  f.state.positionY = 12.0;
  f.state.positionZ = 13.0;
  f.controls.throttle = 100;
  const FlightState before = f.state;

  f.Step(GetParam().step);

  for (int i = 0; i < 16; ++i) {
    const Fixed expected = i == 3 ? 1 * One : i == 7 ? 200 * One : i == 11 ? -3 * One : f.view[i];
    EXPECT_EQ(f.aircraft.Placement[i], expected) << "element " << i;
    EXPECT_EQ(f.state.aircraftPose[i], before.aircraftPose[i]) << "pose element " << i;
    EXPECT_EQ(f.view[i], 1000 * i + 17) << "view element " << i;
  }
  EXPECT_EQ(f.state.resetRequest, 0);
  EXPECT_EQ(f.state.speed, 5.0);
  EXPECT_EQ(f.state.angleOfAttack, 2.0);
  EXPECT_EQ(f.state.rollAngle, 70);
  EXPECT_EQ(f.state.positionX, 11.0);
  EXPECT_EQ(f.state.positionY, 12.0);
  EXPECT_EQ(f.state.positionZ, 13.0);
  EXPECT_EQ(f.aircraft.StepAngles[0], 4);
  EXPECT_EQ(f.aircraft.StepAngles[1], 5);
  EXPECT_EQ(f.aircraft.StepAngles[2], 6);

  // The next frame is an ordinary flight step from the start position.
  MakeIdentity(f.aircraft.Placement);
  f.aircraft.Placement[7] = 200 * One;
  f.Step(GetParam().step);
  EXPECT_EQ(f.state.resetRequest, 0);
  EXPECT_NE(f.state.aircraftPose[7], before.aircraftPose[7]);
  EXPECT_EQ(f.state.aircraftPose[7], f.aircraft.Placement[7]);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ResetStepTest, testing::ValuesIn(FlightModels()),
                         [](const testing::TestParamInfo<FlightModelEntry>& test) { return test.param.name; });

// The Model value of the flight-model file picks the step: exactly 0 (either
// sign) the aeroplane model, anything else the hovering one.
TEST(FlightModelChoice, ZeroIsTheAeroplaneModelEverythingElseHovering) {
  const std::pair<double, FlightModelStep> cases[] = {
      {0.0, AeroplaneStep}, {-0.0, AeroplaneStep}, {1.0, HoveringStep},
      {2.0, HoveringStep},  {0.5, HoveringStep},   {std::nan(""), HoveringStep},
  };
  for (const auto& [model, step] : cases) {
    FlightParameters parameters;
    parameters.Model = model;
    EXPECT_EQ(ChooseFlightModel(parameters), step) << model;
  }
  // Each row's own value chooses it, and its sound comes with it.
  for (const FlightModelEntry& entry : FlightModels()) {
    FlightParameters parameters;
    parameters.Model = entry.model;
    EXPECT_EQ(&FlightModelOf(parameters), &entry) << entry.name;
  }
  FlightParameters quadcopter;
  quadcopter.Model = 1.0;
  EXPECT_EQ(FlightModelOf(quadcopter).sound, EngineSoundKind::kElectricRotors);
}

}  // namespace
