// The fill reaches the frame only inside the clip window, columns 12-315
// and rows 8-199; the walk itself records the whole height.
#include <gtest/gtest.h>

#include "raster_polygon/polygon_test_support.h"

namespace {

// Draws shapes that cross, touch or miss the clip window and compares the whole frame with the
// expected runs, so a stray byte outside the window fails too. The right and bottom given to Box
// are exclusive, since the fill leaves those edges out. The table varies the corners, and the two
// tests after it move corners that already lie inside.
Corners Box(int left, int top, int right, int bottom) {
  return {Point(left, top), Point(right, top), Point(right, bottom), Point(left, bottom)};
}

// Empty `runs` mean that the frame must stay all zero.
struct ClipCase {
  const char* name;
  Corners corners;
  std::vector<RowSpan> runs;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ClippingTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippingTest, WritesOnlyInsideTheWindow) { ExpectExactly(Filled(GetParam().corners), GetParam().runs); }

// In the last case the sides move half a column a row from (100, -10). Row 8 is 18 rows down, so
// they stand at 91 and 109 and fill 91-108; row 9 has 90.5 and 109.5, filling 91-109.
INSTANTIATE_TEST_SUITE_P(
    Sides, ClippingTest,
    ::testing::Values(ClipCase{"ColumnsZeroTo400", Box(0, 50, 400, 60), Block(50, 59, 12, 315)},
                      ClipCase{"LeftEdgeOneColumnOut", Box(11, 50, 20, 52), Block(50, 51, 12, 19)},
                      ClipCase{"RightEdgeOnTheLastColumn", Box(300, 50, 316, 52), Block(50, 51, 300, 315)},
                      ClipCase{"RightEdgeOneColumnOut", Box(300, 50, 317, 52), Block(50, 51, 300, 315)},
                      ClipCase{"WhollyLeftOfTheWindow", Box(-40, 50, 12, 60), {}},
                      ClipCase{"WhollyRightOfTheWindow", Box(316, 50, 500, 60), {}},
                      ClipCase{"RowsAboveRow8", Box(50, 0, 60, 8), {}},
                      ClipCase{"RowsFrom200On", Box(50, 200, 60, 230), {}},
                      ClipCase{"AcrossTheTopRow", Box(50, 7, 60, 10), Block(8, 9, 50, 59)},
                      ClipCase{"AcrossTheBottomRow", Box(50, 190, 60, 210), Block(190, 199, 50, 59)},
                      ClipCase{"Rows0To300", Box(50, 0, 60, 300), Block(8, 199, 50, 59)},
                      ClipCase{"FarBeyondEverySide", Box(-3000, -2000, 4000, 5000), Block(8, 199, 12, 315)},
                      ClipCase{"PointedTopAboveTheWindow",
                               {Point(100, -10), Point(110, 10), Point(90, 10)},
                               {{8, 91, 108}, {9, 91, 109}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Rows 100-109 become 5-14 and then 195-204, so clipping must follow the offset.
TEST(Clipping, TheVerticalOffsetIsClippedLikeTheCorners) {
  ExpectExactly(Filled(Box(50, 100, 60, 110), 0, -95), Block(8, 14, 50, 59));
  ExpectExactly(Filled(Box(50, 100, 60, 110), 0, 95), Block(195, 199, 50, 59));
}

TEST(Clipping, TheHorizontalOffsetIsClippedLikeTheCorners) {
  ExpectExactly(Filled(Box(20, 50, 30, 52), -10, 0), Block(50, 51, 12, 19));
  ExpectExactly(Filled(Box(300, 50, 310, 52), 10, 0), Block(50, 51, 310, 315));
}

}  // namespace
