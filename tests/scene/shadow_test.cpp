/*
 * Checks how ShadowUpdate derives the shadow's placement from the aircraft's pose. The pose is
 * scaled by 100 / (100 + height), its translation included, and the shadow's own height is set to
 * 0. Where that factor does not exist or does not fit a Fixed, the previous placement stays.
 */
#include "scene/shadow.h"

#include <gtest/gtest.h>

namespace {

constexpr Fixed F(int whole) { return whole * 65536; }

// The context points at the flight member beside it, so a copy of the scene would still read the
// original's pose.
struct ShadowScene {
  FlightState flight;
  SceneContext context;
  SceneObject shadow;

  ShadowScene() { context.flightState = &flight; }

  // A level aircraft at (x, h, z).
  void LevelAt(int x, int h, int z) {
    MakeIdentity(flight.aircraftPose);
    flight.aircraftPose.at(0, 3) = F(x);
    flight.aircraftPose.at(1, 3) = F(h);
    flight.aircraftPose.at(2, 3) = F(z);
  }

  void Update() { ShadowUpdate(shadow, context); }
};

// At height 0 the factor is 100/100, so even a rotated pose must come through unchanged in every
// element.
TEST(Shadow, AtGroundLevelItIsTheAircraftsPlacement) {
  ShadowScene scene;
  Matrix& pose = scene.flight.aircraftPose;
  MakeIdentity(pose);
  SetRotation(pose, 300, -450, 1200);
  pose.at(0, 3) = F(-70);
  pose.at(2, 3) = F(250);
  scene.Update();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(scene.shadow.Placement[i], pose[i]) << "element " << i;
}

TEST(Shadow, HalfSizeAndHalfwayToThePilotAtHeight100) {
  ShadowScene scene;
  scene.LevelAt(200, 100, -400);
  scene.Update();
  const Matrix& placement = scene.shadow.Placement;
  EXPECT_EQ(placement.at(0, 0), 32768);
  EXPECT_EQ(placement.at(1, 1), 32768);
  EXPECT_EQ(placement.at(2, 2), 32768);
  EXPECT_EQ(placement.at(0, 3), F(100));
  EXPECT_EQ(placement.at(1, 3), 0);
  EXPECT_EQ(placement.at(2, 3), F(-200));
  EXPECT_EQ(placement.at(3, 3), kFixedOne);

  // The aircraft's vertex (10, 5, 0) is the shadow model's (10, -5, 0).
  Vertex placed;
  // x is 10 / 2 + 100 = 105 and y is -5 / 2 = -2.5, with no height added.
  TransformVertex(placement, Vertex{F(10), F(-5), 0}, placed);
  EXPECT_EQ(placed.x, F(105));
  EXPECT_EQ(placed.y, -163840);  // -2.5
  EXPECT_EQ(placed.z, F(-200));
}

// 100 / (100 + 300) is a quarter: 400 becomes 100 and 80 becomes 20.
TEST(Shadow, QuarterSizeAtHeight300AndAlwaysOnTheGround) {
  ShadowScene scene;
  scene.LevelAt(400, 300, 80);
  scene.Update();
  EXPECT_EQ(scene.shadow.Placement.at(0, 0), 16384);
  EXPECT_EQ(scene.shadow.Placement.at(0, 3), F(100));
  EXPECT_EQ(scene.shadow.Placement.at(1, 3), 0);
  EXPECT_EQ(scene.shadow.Placement.at(2, 3), F(20));
}

// At -50 the factor is 100 / 50 = 2, so x goes from 10 to 20.
TEST(Shadow, BelowTheGroundInTheFrameOfContactItGrows) {
  ShadowScene scene;
  scene.LevelAt(10, -50, 0);
  scene.Update();
  EXPECT_EQ(scene.shadow.Placement.at(0, 0), 131072);
  EXPECT_EQ(scene.shadow.Placement.at(0, 3), F(20));
  EXPECT_EQ(scene.shadow.Placement.at(1, 3), 0);
}

TEST(Shadow, BeforeTheFirstFlightStepThePoseIsAllZero) {
  ShadowScene scene;
  // Starts from a non-zero placement, so the zeros can only come from the update.
  MakeIdentity(scene.shadow.Placement);
  scene.shadow.Placement.at(0, 3) = F(5);
  scene.Update();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(scene.shadow.Placement[i], 0) << "element " << i;
}

TEST(Shadow, WithoutAScaleFactorItKeepsItsLastPlacement) {
  // At -100 and below the divisor is 0 or negative; a hair above -100 the
  // factor would not fit a Fixed.
  for (Fixed height : {F(-100), F(-300), F(-100) + 200, F(-32768)}) {
    SCOPED_TRACE(height);
    ShadowScene scene;
    scene.LevelAt(200, 100, -400);
    // Gives the shadow a valid placement at height 100, which the second update must then leave
    // untouched.
    scene.Update();
    const Matrix last = scene.shadow.Placement;
    scene.flight.aircraftPose.at(1, 3) = height;
    scene.Update();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(scene.shadow.Placement[i], last[i]) << "element " << i;
  }
  // The divisor is 201 steps of 1/65536, and 6553600 * 65536 / 201 is about 2136799649, which
  // fits. With 200 steps the quotient is 2147483648, one more than a Fixed can hold.
  ShadowScene justFits;
  justFits.LevelAt(0, 0, 0);
  justFits.flight.aircraftPose.at(1, 3) = F(-100) + 201;
  justFits.Update();
  EXPECT_EQ(justFits.shadow.Placement.at(0, 0), FixedDiv(6553600, 201));
}

}  // namespace
