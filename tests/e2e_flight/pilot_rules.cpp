#include "e2e_flight/pilot_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/fixture_world.h"

int32_t ToFixed(double x) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(x * 65536.0 + 0.5))));
}

int32_t FixedProduct(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) * b + 32768) >> 16); }

int32_t FixedQuotient(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) * 65536 / b); }

void CosineAndSine(int angle, int32_t& cosine, int32_t& sine) {
  auto table = [](int k) {
    return static_cast<int32_t>(std::lround(65536.0 * std::cos(k * std::numbers::pi / 1800.0)));
  };
  int n = angle;
  while (n < 0) n += 3600;
  while (n > 3600) n -= 3600;
  if (n <= 900) {
    cosine = table(n), sine = table(900 - n);
  } else if (n <= 1800) {
    cosine = -table(1800 - n), sine = table(n - 900);
  } else if (n >= 2700) {
    cosine = table(3600 - n), sine = -table(n - 2700);
  } else {
    cosine = -table(n - 1800), sine = -table(2700 - n);
  }
}

CameraValues CameraFor(double x, double y, double z, double zoom) {
  const double a = std::atan(-z / (x + 0.00001)) * 572.96;
  const double ground = std::sqrt(z * z + x * x);
  const double distance = std::sqrt(y * y + (z * z + x * x));
  const double e = std::acos(y / (distance + 0.00001)) * 572.96;
  const int lens = static_cast<int16_t>(static_cast<int>(720 - 50 * zoom));
  return {x < 0 ? 2700 - a : 900 - a, lens - e, ground};
}

Rotation EyeRotationFor(double yaw, double pitch) {
  // Turning about y with the other two angles 0: every product by 1.0 or 0 is exact.
  int32_t cb, sb;
  CosineAndSine(static_cast<int16_t>(static_cast<int>(std::trunc(-yaw))), cb, sb);
  Rotation r{{{cb, 0, -sb}, {0, 65536, 0}, {sb, 0, cb}}};
  // Then the tilt about x: rows 1 and 2 from their old values.
  int32_t c, s;
  CosineAndSine(static_cast<int16_t>(static_cast<int>(std::trunc(-pitch))), c, s);
  Rotation tilted = r;
  for (int j = 0; j < 3; ++j) {
    tilted.m[1][j] = FixedProduct(c, r.m[1][j]) + FixedProduct(-s, r.m[2][j]);
    tilted.m[2][j] = FixedProduct(s, r.m[1][j]) + FixedProduct(c, r.m[2][j]);
  }
  return tilted;
}

ValuesBefore ValuesBeforeFrame(const std::vector<TelemetryRow>& rows, int frame) {
  if (frame == 0) return {0, 0, 0, 0, false};
  const TelemetryRow& last = rows[static_cast<size_t>(frame - 1)];
  // A request still standing after an update came from a crash; 'i' is taken up in its own frame.
  if (last.resetRequest) return {0, 0, 0, 0, true};
  return {last.positionX, last.positionY, last.positionZ, last.speed, false};
}

int HorizonRow(double cameraPitch) {
  return static_cast<int16_t>(static_cast<int>(std::trunc(80.0 * cameraPitch / 140.0 + 80.0)));
}

int SkyColumn(double cameraYaw) { return static_cast<int>(std::trunc(cameraYaw / 3600.0 * 1280.0)) % 320; }

namespace {

int SkyImageRowColour(int imageRow) { return kSkyRowColourBase + imageRow % 50; }

// Row k of the mountain strip composed at start-up: the sky upright on rows
// 0-50 (sky image row 50 - k), ground from row 51, the mountain mark on the
// row where mountain image row 25 lands.
int StripRowColour(int k) {
  if (k == 50 - kMountainMarkRow + 15) return kMountainMarkColour;
  return k <= 50 ? SkyImageRowColour(50 - k) : 80;
}

}  // namespace

int BackdropColour(int h, int s, int column, int row) {
  // A 304-byte run that starts s bytes into an image row runs on into the next one.
  const int runsOn = s + (column - 8) >= 320 ? 1 : 0;
  if (h < 251) {
    const int first = h < 50 ? 50 - h : 0;
    const int last = h + 15 >= 200 ? 250 - h : 65;
    const int k = row - h + 50;
    if (k >= first && k < last) return StripRowColour(k + runsOn);
  }
  const int clamped = std::clamp(h, 8, 199);
  if (row > clamped) return 80;
  const int r = ((h - row) % 198 + 198) % 198;
  return SkyImageRowColour(r + runsOn);
}

namespace {

int BarHeight(double value) { return std::min(199, static_cast<int>(static_cast<int16_t>(static_cast<int>(value)))); }

}  // namespace

int MarginColour(const BarValues& bars, int column, int row) {
  struct Bar {
    int height, firstColumn, colour;
  };
  const Bar all[] = {{BarHeight(bars.positionY / 50.0), 2, 2},
                     {BarHeight(bars.groundDistance / 50.0), 5, 3},
                     {BarHeight(bars.speed * 10.0), 313, 4},
                     {bars.throttle > 199 ? 199 : bars.throttle, 316, 6}};
  for (const Bar& bar : all) {
    const bool inColumns = column == bar.firstColumn || column == bar.firstColumn + 1;
    if (inColumns && row >= 199 - bar.height && row <= 198) return bar.colour;
  }
  return 0;
}
