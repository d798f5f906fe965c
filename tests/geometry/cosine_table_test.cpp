/*
 * These tests compare the cosine table and the CosSin function built for whole tenths of a degree
 * with the rounded results of the standard library. The table covers 0 to 900, a quarter turn, in
 * Fixed with 65536 as 1; CosSin has to reduce any 16-bit angle to one turn and get the signs right
 * in each quadrant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/fixed.h"

namespace {

double Radians(int tenths) { return tenths * std::numbers::pi / 1800.0; }

// Entry 3 is the first below 65536: the cosine of 0.3 degrees gives 65535.10, while 0.2 degrees
// still gives 65535.60, which rounds up.
TEST(CosineTableTest, TellingRows) {
  const struct {
    int k;
    Fixed value;
  } rows[] = {{0, 65536},   {1, 65536},   {2, 65536}, {3, 65535}, {300, 56756},
              {450, 46341}, {600, 32768}, {899, 114}, {900, 0}};
  for (const auto& row : rows) EXPECT_EQ(CosineTable[row.k], row.value) << "entry " << row.k;
}

TEST(CosineTableTest, EveryEntryIsTheRoundedCosine) {
  for (int k = 0; k <= 900; ++k)
    EXPECT_EQ(CosineTable[k], std::lround(65536.0 * std::cos(Radians(k)))) << "entry " << k;
}

struct CosSinCase {
  Angle angle;
  Fixed cosine, sine;
};

class CosSinTest : public testing::TestWithParam<CosSinCase> {};

TEST_P(CosSinTest, QuadrantsAndReduction) {
  // -7 is no expected result in any row, so an output left unwritten is noticed.
  Fixed c = -7, s = -7;
  CosSin(GetParam().angle, c, s);
  EXPECT_EQ(c, GetParam().cosine) << "angle " << GetParam().angle;
  EXPECT_EQ(s, GetParam().sine) << "angle " << GetParam().angle;
}

// The rows sit on the quadrant edges and one step to either side, where a wrong sign or index
// shows: the cosine runs 114, 0, -114 over 899, 900, 901.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, CosSinTest,
    testing::Values(CosSinCase{0, 65536, 0}, CosSinCase{3600, 65536, 0}, CosSinCase{-3600, 65536, 0},
                    CosSinCase{1, 65536, 114}, CosSinCase{-1, 65536, -114}, CosSinCase{3601, 65536, 114},
                    CosSinCase{450, 46341, 46341}, CosSinCase{899, 114, 65536}, CosSinCase{900, 0, 65536},
                    CosSinCase{901, -114, 65536}, CosSinCase{-900, 0, -65536}, CosSinCase{1799, -65536, 114},
                    CosSinCase{1800, -65536, 0}, CosSinCase{1801, -65536, -114}, CosSinCase{2699, -114, -65536},
                    CosSinCase{2700, 0, -65536}, CosSinCase{2701, 114, -65536}, CosSinCase{3599, 65536, -114},
                    CosSinCase{32767, 52545, 39166},      // reduces to 367
                    CosSinCase{-32768, 52477, -39258}));  // ten full turns up: 3232

// Independent of the quadrant table: every 16-bit angle against the
// rounded cosine and sine of the angle itself.
TEST(CosSinTest, EveryAngleMatchesRoundedTrigonometry) {
  // The counter is an int because a 16-bit one could never exceed 32767, and the loop would not
  // end.
  for (int n = -32768; n <= 32767; ++n) {
    Fixed c, s;
    CosSin(static_cast<Angle>(n), c, s);
    ASSERT_EQ(c, std::lround(65536.0 * std::cos(Radians(n)))) << "angle " << n;
    ASSERT_EQ(s, std::lround(65536.0 * std::sin(Radians(n)))) << "angle " << n;
  }
}

}  // namespace
