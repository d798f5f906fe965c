// The rules of the pilot's view, the bars, the backdrop and the 16.16
// arithmetic, worked out again here from their definitions and from
// nothing of the program's own code, so that a flight's telemetry and
// screens can be checked against them.
#pragma once

#include <cstdint>
#include <vector>

#include "e2e_flight/flight_run.h"

// 16.16 arithmetic: a double becomes fixed as trunc(x * 65536 + 0.5);
// products round through 64 bits, halves upward; quotients truncate.
int32_t ToFixed(double x);
int32_t FixedProduct(int32_t a, int32_t b);
int32_t FixedQuotient(int32_t a, int32_t b);

// Cosine and sine of an angle in tenths of a degree, as 16.16, from a
// quarter-turn table of 65536 cos rounded to the nearest step.
void CosineAndSine(int angle, int32_t& cosine, int32_t& sine);

// What the camera makes of an aircraft at (x, y, z) with the zoom.
struct CameraValues {
  double yaw, pitch, groundDistance;
};
CameraValues CameraFor(double x, double y, double z, double zoom);

// The eye's rotation for the camera values: turned by -yaw about the
// vertical, then tilted by -pitch about x, both cut to whole tenths.
struct Rotation {
  int32_t m[3][3];
};
Rotation EyeRotationFor(double yaw, double pitch);

// The flight values the reset block, the keys, the camera and the bars of
// frame n start from: those the update of frame n - 1 left, or the cleared
// ones after a crash (the reset block), or the start-up zeros in frame 0.
struct ValuesBefore {
  double positionX, positionY, positionZ, speed;
  bool resetBlock;
};
ValuesBefore ValuesBeforeFrame(const std::vector<TelemetryRow>& rows, int frame);

// The backdrop: horizon row and sky column for the camera values, and the
// colour of screen pixel (column, row), 8-311 x 8-199, in the fixture world
// (sky image row k in colour 100 + k % 50, the one mountain row on strip
// row 40, ground 80).
int HorizonRow(double cameraPitch);
int SkyColumn(double cameraYaw);
int BackdropColour(int horizonRow, int skyColumn, int column, int row);

// The four indicator bars as drawn in a frame: the colour of a screen pixel
// in the side margins (columns 0-7 and 312-319) of the next frame.
struct BarValues {
  double positionY, groundDistance, speed;
  int throttle;
};
int MarginColour(const BarValues& bars, int column, int row);
