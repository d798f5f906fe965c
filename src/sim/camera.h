// The pilot's eye: it never leaves its place 150 units above the pilot's
// feet and turns every frame to follow the aircraft.
#pragma once

#include "flight/flight_records.h"
#include "geometry/matrix.h"

struct Camera {
  Fixed EyePoint[3] = {0, 150 * kFixedOne, 0};
  Matrix EyeTranslation{};
  Matrix EyeRotation{};
  Matrix ViewMatrix{};
  double Zoom = -2.0;        // the lens; more negative magnifies
  double CameraYaw = 0.0;    // tenths of a degree, 0 toward -z, 900 toward +x
  double CameraPitch = 0.0;  // tenths of a degree, view tilted up
  double AircraftDistance = 0.0;
  double GroundDistance = 0.0;
};

// Translation from the eye point, camera values and rotation from the
// aircraft's position.
void UpdateCamera(Camera& camera, const FlightState& flight);

// ViewMatrix := EyeTranslation x EyeRotation.
void ComposeView(Camera& camera);

// After a crash: the view's diagonal set to 3.0, so that the frame that
// follows is drawn through it until ComposeView replaces it.
void ApplyCrashView(Camera& camera);
