#include "sim/camera.h"

#include <cmath>

namespace {
// Radians to tenths of a degree. 572.96, a little more than 1800/pi, is the
// camera's factor: every telemetry value and screen depends on it exactly.
constexpr double kTenthsPerRadian = 572.96;
// Keeps the divisions finite at the origin; positions are multiples of 1/65536.
constexpr double kNudge = 0.00001;
constexpr Fixed kCrashViewScale = 196608;  // 3.0
}  // namespace

void UpdateCamera(Camera& camera, const FlightState& flight) {
  const double x = flight.positionX;
  const double y = flight.positionY;
  const double z = flight.positionZ;

  camera.EyeTranslation[3] = FixedNeg(camera.EyePoint[0]);
  camera.EyeTranslation[7] = FixedNeg(camera.EyePoint[1]);
  camera.EyeTranslation[11] = FixedNeg(camera.EyePoint[2]);

  const double a = std::atan(-z / (x + kNudge)) * kTenthsPerRadian;
  const double groundSquared = z * z + x * x;
  camera.GroundDistance = std::sqrt(groundSquared);
  camera.AircraftDistance = std::sqrt(y * y + groundSquared);
  const double e = std::acos(y / (camera.AircraftDistance + kNudge)) * kTenthsPerRadian;
  const int16_t d = TruncToInt16(720.0 - 50.0 * camera.Zoom);
  camera.CameraPitch = d - e;
  camera.CameraYaw = x < 0.0 ? 2700.0 - a : 900.0 - a;

  SetRotation(camera.EyeRotation, 0, TruncToInt16(-camera.CameraYaw), 0);
  RotateX(camera.EyeRotation, TruncToInt16(-camera.CameraPitch));
}

void ComposeView(Camera& camera) { MultiplyMatrix(camera.EyeTranslation, camera.EyeRotation, camera.ViewMatrix); }

void ApplyCrashView(Camera& camera) {
  Matrix& view = camera.ViewMatrix;
  view[0] = view[5] = view[10] = kCrashViewScale;
}
