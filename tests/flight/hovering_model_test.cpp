/*
 * These tests run single steps of HoveringStep on the Flight harness and compare the resulting
 * placement, turn angles and state with values worked out by hand. A test sets the height first,
 * then the speed, controls or attitude, and calls Step once. Elements 3, 7 and 11 of the placement
 * are the x, y and z position in Fixed, where 65536 is one unit. Most position checks are exact,
 * so the expected values must follow the same order of rounding as the step: each force is
 * converted to Fixed, the forces are summed, and the sum is divided by the mass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/flight_model.h"
#include "flight_harness.h"

namespace {

using namespace reference;

constexpr Fixed One = kFixedOne;
// 240.59025, the default Weight times the default Gravity. The mass of 2.5 used by OverMass is the
// same Weight divided by Gravity.
const double kWeightForce = 24.525 * 9.81;

// Pitch and roll are three times the channel, as a 16-bit product, times
// FrameTime: elevator 10 gives 9.0 tenths of a degree, 11000 wraps to
// -32536, which gives -9760.8, whose integer part is -9761.
struct DirectTurnCase {
  int16_t elevator, aileron;
  Angle pitch, roll;
};

class DirectTurnTest : public testing::TestWithParam<DirectTurnCase> {};

TEST_P(DirectTurnTest, ThreeTimesTheChannelAtAnySpeed) {
  // Standing still and moving must give the same angles, so the turn does not depend on airspeed.
  for (double speed : {0.0, 3.0}) {
    Flight f;
    f.PlaceAt(500.0);
    f.state.speed = speed;
    f.controls.elevator = GetParam().elevator;
    f.controls.aileron = GetParam().aileron;
    f.Step(HoveringStep);
    EXPECT_EQ(f.aircraft.StepAngles[0], GetParam().pitch) << "speed " << speed;
    EXPECT_EQ(f.aircraft.StepAngles[1], 0) << "speed " << speed;
    EXPECT_EQ(f.aircraft.StepAngles[2], GetParam().roll) << "speed " << speed;
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, DirectTurnTest,
                         testing::Values(DirectTurnCase{10, 0, 9, 0}, DirectTurnCase{0, 10, 0, 9},
                                         DirectTurnCase{-10, -20, -9, -18}, DirectTurnCase{11000, 0, -9761, 0}));

// With no throttle the weight still pulls down, yet at height 0 the placement has to stay the same
// in every element.
TEST(HoveringModelTest, RestsOnTheGround) {
  Flight f;
  f.PlaceAt(0.0);
  const Matrix before = f.aircraft.Placement;
  f.Step(HoveringStep);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.aircraft.Placement[i], before[i]) << "element " << i;
  EXPECT_EQ(f.state.speed, 0.0);
}

// (1000 - 240.59025) / 2.5 = 303.7639: toFixed(1000) + toFixed(-240.59025)
// = 65536000 - 15767322 = 49768678, over 2.5 truncated 19907471.
TEST(HoveringModelTest, ThrottleAboveTheWeightLiftsStraightUp) {
  Flight f;
  f.PlaceAt(0.0);
  f.controls.throttle = 1000;
  f.Step(HoveringStep);
  EXPECT_EQ(f.aircraft.Placement[3], 0);
  EXPECT_EQ(f.aircraft.Placement[7], 19907471);
  EXPECT_EQ(f.aircraft.Placement[11], 0);
  EXPECT_NEAR(f.state.positionY, (1000 - kWeightForce) / 2.5, 1e-4);
  // The new speed is the distance moved in this frame times FrameTime, in Fixed: 0.3 * 65536 + 0.5
  // truncates to 19661, which makes the speed about 91.13.
  EXPECT_EQ(f.state.speed, Units(Mul(19907471, 19661)));
}

TEST(HoveringModelTest, ThrustPullsAlongTheAircraftsUpAxis) {
  Flight f;
  f.PlaceAt(1000.0);
  RotateZ(f.aircraft.Placement, 900);  // on its side: up is world -x
  f.controls.throttle = 100;
  f.Step(HoveringStep);
  // The thrust of 100 over the mass 2.5 moves the aircraft 40 units, all of it sideways; the
  // weight keeps acting along world y.
  EXPECT_EQ(f.aircraft.Placement[3], -40 * One);
  EXPECT_EQ(f.aircraft.Placement[7], 1000 * One + OverMass(ToFixed(-kWeightForce)));
  EXPECT_EQ(f.aircraft.Placement[11], 0);
}

// Lift and drag at a thousandth of the aeroplane model's, in double.
TEST(HoveringModelTest, ScaledAerodynamicsWorkedOutByHand) {
  const double speed = 50.0;
  // 2500 * 1.225 / 2 = 1531.25, which gives a lift of 18.375 and a drag of 10.10625.
  const double q = speed * speed * 1.225 / 2.0;
  const double lift = 0.001 * q * 30.0 * 0.4;
  const double drag = 0.001 * q * 30.0 * (0.02 + 0.2);
  Flight f;
  f.PlaceAt(1000.0);
  f.state.speed = speed;
  f.Step(HoveringStep);
  // Lift and weight are converted separately, since each conversion adds its own half step before
  // truncating; converting their sum could differ in the last bit.
  EXPECT_EQ(f.aircraft.Placement[7], 1000 * One + OverMass(ToFixed(lift) + ToFixed(-kWeightForce)));
  EXPECT_EQ(f.aircraft.Placement[11], OverMass(ToFixed(-drag)));
}

// The roll of 100 tenths stays and no roll step is issued, although autoLevel is on.
TEST(HoveringModelTest, KeepsAngleOfAttackAndIgnoresAutoLevel) {
  Flight f;
  f.PlaceAt(1000.0);
  f.state.speed = 20.0;
  f.state.angleOfAttack = 3.0;
  f.state.autoLevel = 1;
  f.state.rollAngle = 100;
  f.Step(HoveringStep);
  EXPECT_EQ(f.state.angleOfAttack, 3.0);
  EXPECT_EQ(f.state.autoLevel, 1);
  EXPECT_EQ(f.state.rollAngle, 100);
  EXPECT_EQ(f.aircraft.StepAngles[2], 0);
}

// Slow or fast, every touch-down ends level on the ground, and never in a crash.
class TouchDown1Test : public testing::TestWithParam<double> {};

TEST_P(TouchDown1Test, LevelsWithoutACrash) {
  Flight f;
  f.parameters.Weight = GetParam();
  f.PlaceAt(5.0);
  RotateZ(f.aircraft.Placement, 300);
  RotateX(f.aircraft.Placement, -200);
  f.aircraft.Placement[3] = 7 * One;
  const FlightEvents events = f.Step(HoveringStep);
  // Indices 0, 5 and 10 are the diagonal of the rotation, the multiples of 5 in this list.
  // Elements 3, 7 and 11 are left out because they hold the position.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(f.aircraft.Placement[i], (i % 5 == 0) ? One : 0) << i;
  EXPECT_EQ(f.aircraft.Placement[3], 7 * One);
  EXPECT_EQ(f.aircraft.Placement[7], 0);
  EXPECT_EQ(f.state.positionY, 0.0);
  EXPECT_EQ(f.state.resetRequest, 0);
  EXPECT_FALSE(events.crashed);
}

INSTANTIATE_TEST_SUITE_P(Weights, TouchDown1Test, testing::Values(2.0, 24.525, 500.0));

}  // namespace
