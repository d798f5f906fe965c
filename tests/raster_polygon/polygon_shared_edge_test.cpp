// Two convex polygons that share an edge fill every pixel along it exactly
// once, so neighbouring faces of a model leave neither gaps nor seams.
#include <gtest/gtest.h>

#include "raster_polygon/polygon_test_support.h"

namespace {

// The polygon cut along the chord from corner 0 to corner `cut`.
std::pair<Corners, Corners> SplitAlongChord(const Corners& polygon, size_t cut) {
  Corners first(polygon.begin(), polygon.begin() + cut + 1);
  Corners second(polygon.begin() + cut, polygon.end());
  second.push_back(polygon.front());
  return {first, second};
}

TEST(SharedEdge, TwoHalvesCoverTheWholeOnceAndOnlyOnce) {
  int checked = 0;
  for (uint64_t seed = 1; checked < 2000; ++seed) {
    TestRandom random(seed);
    const Shape shape = static_cast<Shape>(seed % 4);
    const Corners polygon = RandomConvexPolygon(random, shape);
    if (polygon.size() < 4) continue;
    const size_t cut = 2 + random.Next() % (polygon.size() - 3);
    const auto [first, second] = SplitAlongChord(polygon, cut);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + ShapeName(shape) + ": " + Describe(polygon) + "cut at " +
                 std::to_string(cut));

    const Frame whole = Filled(polygon);
    const Frame a = Filled(Relisted(first, random.Next() & 1, random.Next()));
    const Frame b = Filled(Relisted(second, random.Next() & 1, random.Next()));
    int twice = 0, wrong = 0;
    for (int i = 0; i < kFrameBytes; ++i) {
      twice += a.bytes[i] == kInk && b.bytes[i] == kInk;
      wrong += whole.bytes[i] != (a.bytes[i] | b.bytes[i]);
    }
    ASSERT_EQ(twice, 0);
    ASSERT_EQ(wrong, 0);
    ++checked;
  }
}

}  // namespace
