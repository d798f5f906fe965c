#include "sim/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Camera Track(double x, double y, double z, double zoom = -2.0) {
  Camera camera;
  camera.Zoom = zoom;
  MakeIdentity(camera.ViewMatrix);
  camera.EyeTranslation = camera.ViewMatrix;
  camera.EyeRotation = camera.ViewMatrix;
  FlightState flight;
  flight.positionX = x;
  flight.positionY = y;
  flight.positionZ = z;
  UpdateCamera(camera, flight);
  return camera;
}

// The eye rotation the camera must build for given Angles, from the matrix operations.
Matrix ExpectedRotation(Angle yaw, Angle pitch) {
  Matrix m;
  MakeIdentity(m);
  SetRotation(m, 0, yaw, 0);
  RotateX(m, pitch);
  return m;
}

TEST(Camera, AircraftAtTheOrigin) {
  Camera c = Track(0, 0, 0);
  EXPECT_EQ(c.CameraYaw, 900.0);
  EXPECT_EQ(c.GroundDistance, 0.0);
  EXPECT_EQ(c.AircraftDistance, 0.0);
  const double e = std::acos(0.0) * 572.96;  // just above 900
  EXPECT_EQ(c.CameraPitch, 820.0 - e);
  EXPECT_LT(c.CameraPitch, -80.0);
  EXPECT_GT(c.CameraPitch, -80.01);
  Matrix expected = ExpectedRotation(-900, 80);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.EyeRotation[i], expected[i]) << i;
  EXPECT_EQ(c.EyeTranslation[3], 0);
  EXPECT_EQ(c.EyeTranslation[7], -9830400);
  EXPECT_EQ(c.EyeTranslation[11], 0);
}

TEST(Camera, StraightOverheadLooksNearlyUp) {
  Camera c = Track(0, 100, 0);
  EXPECT_NEAR(c.CameraPitch, 820.0, 0.5);
  EXPECT_LT(c.CameraPitch, 820.0);
  EXPECT_EQ(c.AircraftDistance, 100.0);
  EXPECT_EQ(c.GroundDistance, 0.0);
}

TEST(Camera, CrossingTheZAxis) {
  const double step = 1.0 / 65536.0;
  // Toward +z the heading stays near 1800 on both sides of x = 0.
  EXPECT_NEAR(Track(0, 10, 100).CameraYaw, 1800.0, 0.01);
  EXPECT_NEAR(Track(-step, 10, 100).CameraYaw, 1800.0, 0.01);
  EXPECT_NEAR(Track(step, 10, 100).CameraYaw, 1800.0, 0.01);
  // Toward -z it is near 0 for x >= 0 and near 3600 once x is below 0.
  EXPECT_NEAR(Track(0, 10, -100).CameraYaw, 0.0, 0.01);
  EXPECT_NEAR(Track(-step, 10, -100).CameraYaw, 3600.0, 0.01);
  // Toward +x and -x.
  EXPECT_NEAR(Track(100, 0, 0).CameraYaw, 900.0, 0.01);
  EXPECT_NEAR(Track(-100, 0, 0).CameraYaw, 2700.0, 0.01);
}

TEST(Camera, ZoomSetsHowFarAboveTheForwardAxisTheAircraftSits) {
  // On the ground far out e is about 900, so the pitch is D - 900.
  const struct {
    double zoom;
    double pitch;
  } cases[] = {{-2.0, -80.0}, {-2.5, -55.0}, {-1.0, -130.0}, {-5.0, 70.0}};
  for (const auto& c : cases) EXPECT_NEAR(Track(0, 0, -1000, c.zoom).CameraPitch, c.pitch, 0.01) << c.zoom;
}

TEST(Camera, EyeHeightMovesThePictureNotTheCameraValues) {
  Camera low = Track(30, 40, -500);
  Camera high;
  high.EyePoint[1] = 200 * 65536;
  FlightState flight;
  flight.positionX = 30;
  flight.positionY = 40;
  flight.positionZ = -500;
  UpdateCamera(high, flight);
  EXPECT_EQ(high.CameraYaw, low.CameraYaw);
  EXPECT_EQ(high.CameraPitch, low.CameraPitch);
  EXPECT_EQ(high.EyeTranslation[7], -200 * 65536);
}

// A crash zooms the view out by its diagonal alone: where the eye stands
// and which way it looks stay, so the next frame shows the crash site.
TEST(Camera, CrashViewScalesTheDiagonalOnly) {
  Camera c = Track(30, 40, -500);
  ComposeView(c);
  const Matrix before = c.ViewMatrix;
  ApplyCrashView(c);
  for (int i = 0; i < 16; ++i) {
    const bool diagonal = i == 0 || i == 5 || i == 10;
    EXPECT_EQ(c.ViewMatrix[i], diagonal ? 3 * 65536 : before[i]) << "view element " << i;
  }
}

}  // namespace
