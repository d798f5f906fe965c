// Which pixels a polygon fills: inside or on a left or top edge, never on a
// right or bottom edge, whatever the winding and the first corner.
#include <gtest/gtest.h>

#include "raster_polygon/polygon_test_support.h"

namespace {

// Every winding and every first corner of the list.
std::vector<Corners> EveryListing(const Corners& corners) {
  std::vector<Corners> listings;
  // Gives two listings per corner, eight for a square. An empty list gives none, so the list
  // without corners is tested in DegenerateTest instead.
  for (bool reverse : {false, true})
    for (size_t first = 0; first < corners.size(); ++first) listings.push_back(Relisted(corners, reverse, first));
  return listings;
}

struct CoverageCase {
  const char* name;
  Corners corners;
  std::vector<RowSpan> runs;
};

std::vector<RowSpan> PointedTriangleRuns() {
  // (25, 10), (30, 20), (20, 20): the left edge runs at slope -1/2, the
  // right one at +1/2.
  std::vector<RowSpan> runs;
  // Row 10 is left out because both edges meet there with no width between them, and row 20
  // because it is the bottom edge.
  for (int y = 11; y <= 19; ++y) {
    const int k = y - 10;
    // The first column is the left edge rounded up, the last is the right edge rounded up, less
    // one. In row 13, k is 3 and the edges are at 23.5 and 26.5, so columns 24-26 fill; integer
    // division does both roundings.
    runs.push_back({y, 25 - k / 2, 25 + (k + 1) / 2 - 1});
  }
  return runs;
}

std::vector<RowSpan> LeaningTriangleRuns() {
  // (20, 10), (30, 15), (20, 20): last column ceil(xr) - 1 with xr rising
  // by 2 a row to 30 at row 15, then falling back.
  std::vector<RowSpan> runs;
  // The smaller distance to the top or bottom corner gives the width: row 15 has min(5, 5), so
  // 20-29, and row 16 has min(6, 4), so 20-27.
  for (int y = 11; y <= 19; ++y) runs.push_back({y, 20, 20 + 2 * std::min(y - 10, 20 - y) - 1});
  return runs;
}

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.name; }

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, FillsTheSamePixelsForEveryListing) {
  for (const Corners& listing : EveryListing(GetParam().corners)) {
    // Names the listing in a failure, since one case runs through many.
    SCOPED_TRACE(Describe(listing));
    ExpectExactly(Filled(listing), GetParam().runs);
  }
}

// The runs come from rounding edges up. In OneRowTriangle the left edge crosses row 51 at 52.5 and
// the right corner is at 60, giving 53-59. The cases with extra or repeated corners split a side
// into pieces or add edges of no length, and must fill the same pixels as the plain shape.
INSTANTIATE_TEST_SUITE_P(
    Polygons, CoverageTest,
    ::testing::Values(CoverageCase{"Square", {{20, 20}, {30, 20}, {30, 30}, {20, 30}}, Block(20, 29, 20, 29)},
                      CoverageCase{"PointedTriangle", {{25, 10}, {30, 20}, {20, 20}}, PointedTriangleRuns()},
                      CoverageCase{"LeaningTriangle", {{20, 10}, {30, 15}, {20, 20}}, LeaningTriangleRuns()},
                      CoverageCase{"OneRowTriangle", {{50, 50}, {60, 51}, {55, 52}}, {{51, 53, 59}}},
                      CoverageCase{"SteepShallowEdges",
                                   {{100, 40}, {140, 43}, {90, 44}},
                                   {{41, 98, 113}, {42, 95, 126}, {43, 93, 139}}},
                      CoverageCase{"SquareWithCornersOnItsEdges",
                                   {{20, 20}, {25, 20}, {30, 20}, {30, 27}, {30, 30}, {22, 30}, {20, 30}, {20, 24}},
                                   Block(20, 29, 20, 29)},
                      CoverageCase{"SquareWithRepeatedCorners",
                                   {{20, 20}, {20, 20}, {30, 20}, {30, 30}, {30, 30}, {30, 30}, {20, 30}},
                                   Block(20, 29, 20, 29)},
                      CoverageCase{"TriangleWithCornersOnItsEdges",
                                   {{25, 10}, {27, 14}, {30, 20}, {25, 20}, {20, 20}, {23, 14}, {23, 14}},
                                   PointedTriangleRuns()}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Coverage, ThePointedTriangleHas45PixelsAndSkipsItsTopAndBottomRows) {
  const Frame frame = Filled({{25, 10}, {30, 20}, {20, 20}});
  // Row 10 + k is k pixels wide, and 1 to 9 add up to 45.
  EXPECT_EQ(frame.Filled(), 45);
  EXPECT_EQ(frame.At(25, 11), kInk);
  // The left edge crosses row 11 at 24.5, so column 24 lies outside.
  EXPECT_EQ(frame.At(24, 11), 0);
  EXPECT_EQ(frame.At(25, 10), 0);
  EXPECT_EQ(frame.At(21, 19), kInk);
  EXPECT_EQ(frame.At(29, 19), kInk);
  EXPECT_EQ(frame.At(25, 20), 0);
}

TEST(Coverage, OffsetsMoveTheWholeFill) {
  // Both moves keep the square inside the clip window, the second at rows 31-40 and columns 25-34,
  // so no expected run needs cutting.
  for (const auto& [dx, dy] : {std::pair{7, 3}, std::pair{-15, -9}}) {
    SCOPED_TRACE(std::to_string(dx) + ", " + std::to_string(dy));
    ExpectExactly(Filled({{40, 40}, {50, 40}, {50, 50}, {40, 50}}, static_cast<int16_t>(dx), static_cast<int16_t>(dy)),
                  Block(40 + dy, 49 + dy, 40 + dx, 49 + dx));
  }
}

TEST(Coverage, OnlyTheLowByteOfTheColourIsWritten) {
  const Frame frame = Filled({{20, 20}, {30, 20}, {30, 30}, {20, 30}});
  EXPECT_EQ(frame.At(20, 20), kInk);
  EXPECT_EQ(frame.At(21, 20), kInk);  // a word store would leave the high byte here
}

struct DegenerateCase {
  const char* name;
  Corners corners;
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

class DegenerateTest : public ::testing::TestWithParam<DegenerateCase> {};

// The free function draws the corners; the frame's method of the same name counts the bytes equal
// to kInk.
TEST_P(DegenerateTest, DrawsNothing) { EXPECT_EQ(Filled(GetParam().corners).Filled(), 0); }

// PointedOneRowHigh has no width at row 50, and row 51 is its bottom edge, so no row is left to
// fill.
INSTANTIATE_TEST_SUITE_P(Lists, DegenerateTest,
                         ::testing::Values(DegenerateCase{"NoCorners", {}}, DegenerateCase{"OneCorner", {{40, 40}}},
                                           DegenerateCase{"AllOnOneRow", {{40, 40}, {90, 40}, {60, 40}}},
                                           DegenerateCase{"TwoCornersOneRowApart", {{40, 40}, {41, 41}}},
                                           DegenerateCase{"PointedOneRowHigh", {{50, 50}, {60, 51}, {40, 51}}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Coverage, TwoCornersFarApartDrawNothing) {
  // The two boundaries walk the same segment, so every row is empty.
  EXPECT_EQ(Filled({{40, 40}, {100, 140}}).Filled(), 0);
  // The mirrored slope, with the column falling by 0.6 a row instead of rising.
  EXPECT_EQ(Filled({{100, 40}, {40, 140}}).Filled(), 0);
}

}  // namespace
