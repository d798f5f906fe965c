#include <gtest/gtest.h>

#include <cmath>

#include "flight/flight_model.h"
#include "flight_harness.h"

namespace {

using namespace reference;

constexpr Fixed One = kFixedOne;
const double kWeightForce = 24.525 * 9.81;  // the default aircraft's weight, 240.59

TEST(AeroplaneModelTest, RestsOnTheGround) {
  Flight f;
  f.PlaceAt(0.0);
  const Matrix before = f.aircraft.Placement;
  f.Step(AeroplaneStep);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.aircraft.Placement[i], before[i]) << "element " << i;
  EXPECT_EQ(f.state.speed, 0.0);
  EXPECT_EQ(f.state.angleOfAttack, 0.0);
  EXPECT_EQ(f.state.positionY, 0.0);
  for (Angle a : f.aircraft.StepAngles) EXPECT_EQ(a, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.state.aircraftPose[i], before[i]) << "pose element " << i;
}

TEST(AeroplaneModelTest, FirstFrameFallsByTheWeightOverTheMass) {
  Flight f;
  f.PlaceAt(500.0);
  f.Step(AeroplaneStep);
  // toFixed(-240.59025) = -15767322; / 2.5 = -6306928.8, truncated.
  const Fixed fall = -6306928;
  EXPECT_NEAR(fall / 65536.0, -kWeightForce / 2.5, 1e-4);
  EXPECT_EQ(f.aircraft.Placement[7], 500 * One + fall);
  EXPECT_EQ(f.aircraft.Placement[3], 0);
  EXPECT_EQ(f.aircraft.Placement[11], 0);
  EXPECT_EQ(f.state.positionY, 500.0 + fall / 65536.0);
  // d = fall * toFixed(0.3) = fall * 19661, rounded.
  EXPECT_EQ(f.state.speed, 1892098 / 65536.0);
  EXPECT_EQ(f.state.resetRequest, 0);
}

// The frame's weight is chosen so that the descent over the mass is
// exactly 10.0, or one step more. toFixed of the weight force:
//   25.000030517578125 -> -1638401, over 2.5 -> -655360 (-10.0)
//   25.00006103515625  -> -1638403, over 2.5 -> -655361
struct TouchDownCase {
  double weight;
  Fixed descent;
  bool crash;
};

class TouchDownTest : public testing::TestWithParam<TouchDownCase> {};

TEST_P(TouchDownTest, LandsUpToTenPerFrameCrashesBeyond) {
  Flight f;
  f.parameters.Weight = GetParam().weight;
  f.parameters.Gravity = 1.0;
  f.PlaceAt(5.0);
  RotateZ(f.aircraft.Placement, 300);  // banked, so levelling shows
  f.state.rollAngle = 300;
  f.view[3] = 1234;
  const Matrix viewBefore = f.view;
  const Matrix placementBefore = f.aircraft.Placement;

  const FlightEvents events = f.Step(AeroplaneStep);

  EXPECT_EQ(f.state.aircraftPose[7], 5 * One + GetParam().descent);  // taken before the correction
  EXPECT_EQ(f.aircraft.Placement[7], 0);
  EXPECT_EQ(f.state.positionY, 0.0);
  EXPECT_EQ(events.crashed, GetParam().crash);  // the crash view is the shell's to set
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.view[i], viewBefore[i]) << "view element " << i;
  if (GetParam().crash) {
    EXPECT_EQ(f.state.resetRequest, 1);
    EXPECT_EQ(f.state.rollAngle, 0);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(f.aircraft.Placement[i], (i % 5 == 0) ? One : 0) << i;
  } else {
    EXPECT_EQ(f.state.resetRequest, 0);
    EXPECT_EQ(f.state.rollAngle, 300);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(f.aircraft.Placement[i], placementBefore[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Descents, TouchDownTest,
                         testing::Values(TouchDownCase{25.000030517578125, -655360, false},
                                         TouchDownCase{25.00006103515625, -655361, true},
                                         TouchDownCase{20.0, -524287, false}));

TEST(AeroplaneModelTest, NoCrashWhenTheFrameBeganOnTheGround) {
  Flight f;
  f.parameters.Weight = 1000.0;
  f.PlaceAt(0.0);
  f.Step(AeroplaneStep);
  EXPECT_EQ(f.state.resetRequest, 0);
  EXPECT_EQ(f.aircraft.Placement[7], 0);
}

// With the defaults the stabiliser and the lift balance where
// 6 * (0.1 a + 0.4) = 2.4 a, at a = 4/3, whatever the speed; elsewhere a
// step moves a by FrameTime * q * (2.4 - 1.8 a), clamped to +-10.
struct AngleOfAttackCase {
  double speed, before, after, tolerance;
};

class AngleOfAttackTest : public testing::TestWithParam<AngleOfAttackCase> {};

TEST_P(AngleOfAttackTest, SettlesTowardFourThirdsWithinTheLimits) {
  Flight f;
  f.PlaceAt(1000.0);
  f.state.speed = GetParam().speed;
  f.state.angleOfAttack = GetParam().before;
  f.Step(AeroplaneStep);
  EXPECT_NEAR(f.state.angleOfAttack, GetParam().after, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, AngleOfAttackTest,
                         testing::Values(AngleOfAttackCase{1.0, 1.0, 1.0 + 0.3 * 0.6125 * 0.6, 1e-6},
                                         AngleOfAttackCase{1.0, 4.0 / 3.0, 4.0 / 3.0, 1e-6},
                                         AngleOfAttackCase{40.0, 4.0 / 3.0, 4.0 / 3.0, 1e-3},
                                         AngleOfAttackCase{10.0, 9.0, -10.0, 0.0},   // overshoots below the limit
                                         AngleOfAttackCase{10.0, -10.0, 10.0, 0.0},  // and back above it
                                         AngleOfAttackCase{0.0, 7.5, 7.5, 0.0}));    // no air, no change

// One flight step of a level aircraft in the air, worked out on its own:
// the aerodynamic values in single precision as the model stores them,
// the forces along the aircraft's axes, which are the world's here.
TEST(AeroplaneModelTest, LevelStepWorkedOutByHand) {
  const double speed = 7.3, alpha = 2.0;
  const int throttle = 150, elevator = 5;
  const float q = static_cast<float>(speed * speed * 1.225 / 2.0);
  const float cl = static_cast<float>(alpha * 0.1 + 0.4);
  const float cd = static_cast<float>(0.02f + 0.2);
  const float drag = static_cast<float>(q * 30.0 * cd);
  const float lift = static_cast<float>(q * 30.0 * cl);
  const float stab = static_cast<float>(-(q * 3.0 * alpha));
  const double alphaAfter = (lift * 0.2 + stab * 0.8) * 0.3 + alpha;
  const float elevatorTerm = static_cast<float>(q * 2.0 * elevator * 2.0);
  const float pitch = static_cast<float>((lift * 0.2 + elevatorTerm * 0.8) * 0.3);
  const int64_t vy = OverMass(ToFixed(lift) + ToFixed(-kWeightForce));
  const int64_t vz = OverMass(ToFixed(throttle) + ToFixed(-static_cast<double>(drag)));
  const Angle pitchStep = static_cast<Angle>(ToFixed(pitch) >> 16);
  const double dy = Units(Mul(vy, ToFixed(0.3))), dz = Units(Mul(vz, ToFixed(0.3)));

  Flight f;
  f.PlaceAt(100.0);
  f.state.speed = speed;
  f.state.angleOfAttack = alpha;
  f.controls.throttle = throttle;
  f.controls.elevator = elevator;
  f.Step(AeroplaneStep);

  EXPECT_EQ(f.state.angleOfAttack, alphaAfter);
  EXPECT_EQ(f.aircraft.StepAngles[0], pitchStep);
  EXPECT_EQ(f.aircraft.StepAngles[1], 0);
  EXPECT_EQ(f.aircraft.StepAngles[2], 0);
  EXPECT_EQ(f.aircraft.Placement[3], 0);
  EXPECT_EQ(f.aircraft.Placement[7], 100 * One + vy);
  EXPECT_EQ(f.aircraft.Placement[11], vz);
  EXPECT_EQ(f.state.speed, std::sqrt(dy * dy + dz * dz));
  Matrix pitched;
  MakeIdentity(pitched);
  RotateX(pitched, pitchStep);
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(f.aircraft.Placement[i], pitched[i]) << i;
}

TEST(AeroplaneModelTest, StandingOnTheGroundAddsWheelDrag) {
  const float q = static_cast<float>(5.0 * 5.0 * 1.225 / 2.0);
  const float cd = static_cast<float>(static_cast<float>(0.02f + 0.2) + 0.2);
  const float drag = static_cast<float>(q * 30.0 * cd);
  Flight f;
  f.PlaceAt(0.0);
  f.state.speed = 5.0;
  f.Step(AeroplaneStep);
  EXPECT_EQ(f.aircraft.Placement[11], OverMass(ToFixed(-static_cast<double>(drag))));
}

// Stalled at -10 degrees the drag coefficient gains the low-lift term; with
// its base value and every step held in single precision it comes to
// 0.26000002, where double arithmetic would give 0.25999999.
TEST(AeroplaneModelTest, StallDragInSinglePrecision) {
  const float q = static_cast<float>(10.0 * 10.0 * 1.225 / 2.0);
  const float cl = static_cast<float>(-10.0 * 0.1 + 0.4);
  float cd = 0.02f;
  cd = static_cast<float>(cd + (-cl - 0.4) * 0.2);
  cd = static_cast<float>(cd + 0.2);
  const float drag = static_cast<float>(q * 30.0 * cd);
  Flight f;
  f.PlaceAt(1000.0);
  f.state.speed = 10.0;
  f.state.angleOfAttack = -10.0;
  f.Step(AeroplaneStep);
  EXPECT_EQ(f.aircraft.Placement[11], OverMass(ToFixed(-static_cast<double>(drag))));
}

// Rudder is tenths of a degree about the aircraft's own up axis, carried
// into world axes by the rotation alone (the height must not leak in).
struct RudderCase {
  Angle bank;  // about z, before the step
  Angle expected[3];
};

class RudderTest : public testing::TestWithParam<RudderCase> {};

TEST_P(RudderTest, TurnsAboutTheAircraftsUpAxis) {
  Flight f;
  f.PlaceAt(100.0);
  RotateZ(f.aircraft.Placement, GetParam().bank);
  f.controls.rudder = 50;
  f.Step(AeroplaneStep);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.aircraft.StepAngles[i], GetParam().expected[i]) << "axis " << i;
}

INSTANTIATE_TEST_SUITE_P(Banks, RudderTest,
                         testing::Values(RudderCase{0, {0, 50, 0}}, RudderCase{900, {-50, 0, 0}},
                                         RudderCase{-900, {50, 0, 0}}, RudderCase{1800, {0, -50, 0}}));

TEST(AeroplaneModelTest, LevelRudderTurnRotatesAboutTheVertical) {
  Flight f;
  f.PlaceAt(100.0);
  f.controls.rudder = 50;
  f.Step(AeroplaneStep);
  Matrix turned;
  MakeIdentity(turned);
  RotateY(turned, 50);
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(f.aircraft.Placement[i], turned[i]) << i;
}

// With no air speed the only roll is auto-level's -rollAngle / 5, truncated.
struct AutoLevelCase {
  int16_t autoLevel;
  Angle rollBefore;
  int16_t aileron;
  double speed;
  Angle rollAfter;
  int16_t autoLevelAfter;
};

class AutoLevelTest : public testing::TestWithParam<AutoLevelCase> {};

TEST_P(AutoLevelTest, RollsBackAFifthUntilWithinTheBand) {
  const AutoLevelCase& c = GetParam();
  Flight f;
  f.PlaceAt(1000.0);
  f.state.autoLevel = c.autoLevel;
  f.state.rollAngle = c.rollBefore;
  f.state.speed = c.speed;
  f.controls.aileron = c.aileron;
  f.Step(AeroplaneStep);
  EXPECT_EQ(f.state.rollAngle, c.rollAfter);
  EXPECT_EQ(f.state.autoLevel, c.autoLevelAfter);
  EXPECT_EQ(f.aircraft.StepAngles[2], static_cast<Angle>(c.rollAfter - c.rollBefore) % 3600);
}

// At speed 2, q = 2.45: one notch of aileron rolls 2.45 * 2 * 1 * 4 * 0.3
// = 5.88 tenths of a degree, of which the step takes 5 (and -6 of -5.88:
// the integer part rounds toward minus infinity).
INSTANTIATE_TEST_SUITE_P(Cases, AutoLevelTest,
                         testing::Values(AutoLevelCase{1, 100, 0, 0.0, 80, 1},   // R = -20
                                         AutoLevelCase{1, -21, 0, 0.0, -17, 1},  // R = 4, truncated toward zero
                                         AutoLevelCase{1, 23, 0, 0.0, 19, 1},    // -4.6 -> -4
                                         AutoLevelCase{1, 20, 0, 0.0, 20, 0},    // within the band: released
                                         AutoLevelCase{1, 20, 1, 2.0, 25, 0},    // the ailerons' roll, same step
                                         AutoLevelCase{1, 100, 1, 2.0, 80, 1},   // overrides the ailerons
                                         AutoLevelCase{0, 100, 1, 2.0, 105, 0}, AutoLevelCase{0, 100, -1, 2.0, 94, 0}));

TEST(AeroplaneModelTest, RollAngleKeepsTheSignOfItsSum) {
  Flight f;
  f.PlaceAt(1000.0);
  f.state.speed = 2.0;
  f.controls.aileron = 1;  // +5 a step
  f.state.rollAngle = 3598;
  f.Step(AeroplaneStep);
  EXPECT_EQ(f.state.rollAngle, 3);

  Flight g;
  g.PlaceAt(1000.0);
  g.state.speed = 2.0;
  g.controls.aileron = -1;  // -6 a step
  g.state.rollAngle = -3598;
  g.Step(AeroplaneStep);
  EXPECT_EQ(g.state.rollAngle, -4);
}

}  // namespace

namespace {

// Headed along world x, the ailerons roll the aircraft about world x; the
// bank it counts is still its own roll.
TEST(AeroplaneModelTest, RollAngleCountsTheAircraftsOwnRoll) {
  Flight f;
  f.PlaceAt(1000.0);
  RotateY(f.aircraft.Placement, 900);
  f.state.speed = 2.0;
  f.state.rollAngle = 100;
  f.controls.aileron = 1;  // roll 5.88, pitch 0.2 * 29.4 * 0.3 = 1.764
  f.Step(AeroplaneStep);
  EXPECT_EQ(f.state.rollAngle, 105);
  EXPECT_EQ(f.aircraft.StepAngles[0], 5);
  EXPECT_EQ(f.aircraft.StepAngles[1], 0);
  EXPECT_EQ(f.aircraft.StepAngles[2], -2);
}

}  // namespace
