// Lists that are not convex: the fill is undefined in shape, but it never
// writes outside the clip window and draws no row a boundary left unrecorded.
#include <gtest/gtest.h>

#include "raster_polygon/polygon_test_support.h"

namespace {

int WrittenOutsideTheWindow(const Frame& frame) {
  int written = 0;
  for (int i = 0; i < kFrameBytes; ++i)
    written += frame.bytes[i] != 0 && !InsideClipWindow(i % kRowBytes, i / kRowBytes);
  return written;
}

TEST(OutsideTheDesign, RandomTangledListsStayInsideTheirBounds) {
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    TestRandom random(seed);
    const int spread = seed % 2 ? 400 : 4000;
    Corners corners;
    for (int n = random.Between(2, 12); n > 0; --n)
      corners.push_back(Point(random.Between(-spread, 320 + spread), random.Between(-spread, 200 + spread)));
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Describe(corners));
    const Frame frame =
        Filled(corners, static_cast<int16_t>(random.Between(-50, 50)), static_cast<int16_t>(random.Between(-50, 50)));
    ASSERT_EQ(WrittenOutsideTheWindow(frame), 0);
  }
}

TEST(OutsideTheDesign, ABoundaryThatRisesAgainRecordsNoMoreRowsThanTheArrayHolds) {
  // The left boundary runs down to row 35, back up to row 12 and down again,
  // recording far more rows than the 29 the polygon is high.
  const Frame frame = Filled({{50, 10}, {60, 40}, {40, 35}, {20, 12}, {30, 35}});
  EXPECT_EQ(WrittenOutsideTheWindow(frame), 0);
  EXPECT_GT(frame.Filled(), 0);
}

TEST(OutsideTheDesign, AnEdgeWhoseHeightWrapsLeavesItsRowsEmpty) {
  // 32768 rows from top to bottom: the left edge's 16-bit height wraps
  // negative and records nothing, while the right boundary records every
  // row, passing column 300 in the window's rows. Rows with only a right
  // end are not drawn.
  EXPECT_EQ(Filled({{1000, -16384}, {300, 0}, {1000, 16384}}).Filled(), 0);
}

}  // namespace
