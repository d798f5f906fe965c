// Helpers shared by the polygon filler tests: a frame of the image
// buffer's size, filling into it, reading rows back, and seeded random
// convex polygons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "raster/polygon.h"

constexpr int kRowBytes = 320;
constexpr int kFrameBytes = 65000;  // as the image buffer: a little more than 320 x 200
constexpr uint8_t kInk = 0x5A;
constexpr int16_t kInkArgument = 0x375A;  // only the low byte is the colour

using Corners = std::vector<ScreenPoint>;

struct Frame {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kFrameBytes, 0);
  uint8_t At(int x, int y) const { return bytes[kRowBytes * y + x]; }
  int Filled() const { return static_cast<int>(std::count(bytes.begin(), bytes.end(), kInk)); }
};

inline void FillInto(Frame& frame, const Corners& corners, int16_t xOffset = 0, int16_t yOffset = 0) {
  const PointList list{static_cast<int16_t>(corners.size()), corners.data()};
  FillPolygon(list, kInkArgument, xOffset, yOffset, frame.bytes.data());
}

inline Frame Filled(const Corners& corners, int16_t xOffset = 0, int16_t yOffset = 0) {
  Frame frame;
  FillInto(frame, corners, xOffset, yOffset);
  return frame;
}

inline bool InsideClipWindow(int x, int y) { return x >= 12 && x <= 315 && y >= 8 && y <= 199; }

// One row's filled columns, first and last inclusive.
struct RowSpan {
  int row, first, last;
};

// Every byte of the frame is checked: the listed runs hold the colour and
// nothing else does.
inline void ExpectExactly(const Frame& frame, const std::vector<RowSpan>& runs) {
  Frame expected;
  for (const RowSpan& run : runs)
    for (int x = run.first; x <= run.last; ++x) expected.bytes[kRowBytes * run.row + x] = kInk;
  int wrong = 0;
  for (int i = 0; i < kFrameBytes; ++i) {
    if (frame.bytes[i] == expected.bytes[i]) continue;
    if (++wrong <= 8)
      ADD_FAILURE() << "pixel (" << i % kRowBytes << ", " << i / kRowBytes << ") is " << int(frame.bytes[i])
                    << ", expected " << int(expected.bytes[i]);
  }
  EXPECT_EQ(wrong, 0);
}

// Runs for every row of first..last over the same columns.
inline std::vector<RowSpan> Block(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  std::vector<RowSpan> runs;
  for (int y = firstRow; y <= lastRow; ++y) runs.push_back({y, firstColumn, lastColumn});
  return runs;
}

// A small deterministic generator, so that a failing case can be replayed
// from its seed on any standard library.
struct TestRandom {
  uint64_t state;
  explicit TestRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }
};

// Convex hull without collinear corners, in boundary order from the
// leftmost corner.
inline Corners ConvexHull(Corners points) {
  std::sort(points.begin(), points.end(),
            [](ScreenPoint a, ScreenPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  points.erase(
      std::unique(points.begin(), points.end(), [](ScreenPoint a, ScreenPoint b) { return a.x == b.x && a.y == b.y; }),
      points.end());
  if (points.size() < 3) return points;
  auto turn = [](ScreenPoint o, ScreenPoint a, ScreenPoint b) {
    return int64_t(a.x - o.x) * (b.y - o.y) - int64_t(a.y - o.y) * (b.x - o.x);
  };
  Corners hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// The kinds of convex polygon the random checks draw.
enum class Shape { Scattered, Clipped, FlatTopAndBottom, Sliver };

inline const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Scattered: return "scattered";
    case Shape::Clipped: return "clipped";
    case Shape::FlatTopAndBottom: return "flat top and bottom";
    case Shape::Sliver: return "sliver";
  }
  return "?";
}

inline ScreenPoint Point(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// A convex polygon of the given kind, in hull order.
inline Corners RandomConvexPolygon(TestRandom& random, Shape shape) {
  Corners points;
  switch (shape) {
    case Shape::Scattered: {
      const int x0 = random.Between(12, 300), y0 = random.Between(8, 190);
      const int w = random.Between(1, 315 - x0), h = random.Between(1, 199 - y0);
      for (int n = random.Between(3, 10); n > 0; --n)
        points.push_back(Point(random.Between(x0, x0 + w), random.Between(y0, y0 + h)));
      break;
    }
    case Shape::Clipped:
      for (int n = random.Between(3, 10); n > 0; --n)
        points.push_back(Point(random.Between(-150, 470), random.Between(-100, 300)));
      break;
    case Shape::FlatTopAndBottom: {
      const int top = random.Between(-20, 190), bottom = top + random.Between(1, 60);
      const int a = random.Between(0, 320), b = a + random.Between(0, 80);
      const int c = random.Between(0, 320), d = c + random.Between(0, 80);
      points = {Point(a, top), Point(b, top), Point(d, bottom), Point(c, bottom)};
      if (random.Next() % 3 == 0) points.push_back(Point(random.Between(-20, 340), random.Between(top, bottom)));
      break;
    }
    case Shape::Sliver: {
      const int x0 = random.Between(0, 330), y0 = random.Between(0, 210);
      const int x1 = random.Between(0, 330), y1 = random.Between(0, 210);
      points = {Point(x0, y0), Point(x1, y1),
                Point((x0 + x1) / 2 + random.Between(-1, 1), (y0 + y1) / 2 + random.Between(-1, 1))};
      break;
    }
  }
  return ConvexHull(points);
}

// The same polygon with the other winding and another first corner.
inline Corners Relisted(Corners corners, bool reverse, size_t firstCorner) {
  if (reverse) std::reverse(corners.begin(), corners.end());
  if (!corners.empty()) std::rotate(corners.begin(), corners.begin() + firstCorner % corners.size(), corners.end());
  return corners;
}

inline std::string Describe(const Corners& corners) {
  std::ostringstream text;
  for (const ScreenPoint& p : corners) text << "(" << p.x << ", " << p.y << ") ";
  return text.str();
}
