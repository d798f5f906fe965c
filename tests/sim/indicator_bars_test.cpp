/*
 * Draws the four indicator bars into a blank picture 320 bytes wide and reads the pixels back.
 * Draw turns one set of flight, ground and throttle values into a picture, and the tests check its
 * colour counts and the pixels at the bars' edges. BarHeight's truncation and cap are checked on
 * their own.
 */
#include "sim/indicator_bars.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Frame {
  // 200 rows of 320 take 64000 bytes; the other 1000 lie past the last row.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(65000, 0);
  uint8_t at(int x, int y) const { return bytes[320 * y + x]; }
  int Count(uint8_t colour) const {
    int n = 0;
    for (uint8_t b : bytes) n += b == colour;
    return n;
  }
};

Frame Draw(double height, double ground, double speed, int16_t throttle) {
  Frame f;
  FlightState flight;
  flight.positionY = height;
  flight.speed = speed;
  ControlInputs controls;
  controls.throttle = throttle;
  DrawIndicatorBars(f.bytes.data(), flight, ground, controls);
  return f;
}

TEST(IndicatorBars, BarHeightsTruncateAndStopAt199) {
  EXPECT_EQ(BarHeight(0.0), 0);
  EXPECT_EQ(BarHeight(9.99), 9);
  EXPECT_EQ(BarHeight(-3.7), -3);
  EXPECT_EQ(BarHeight(199.0), 199);
  EXPECT_EQ(BarHeight(5000.0), 199);
}

TEST(IndicatorBars, EachBarIsTwoColumnsStandingOnRow198) {
  Frame f = Draw(500.0, 1000.0, 1.5, 5);  // heights 10, 20, 15, 5
  EXPECT_EQ(f.Count(2), 2 * 10);
  EXPECT_EQ(f.Count(3), 2 * 20);
  EXPECT_EQ(f.Count(4), 2 * 15);
  EXPECT_EQ(f.Count(6), 2 * 5);
  // A height of 10 ending on row 198 begins at 198 - 10 + 1 = 189, so rows 188 and 199 stay blank.
  for (int y = 189; y <= 198; ++y) EXPECT_TRUE(f.at(6, y) == 2 && f.at(7, y) == 2) << y;
  EXPECT_EQ(f.at(6, 188), 0);
  EXPECT_EQ(f.at(6, 199), 0);
  EXPECT_EQ(f.at(9, 179), 3);
  EXPECT_EQ(f.at(10, 198), 3);
  EXPECT_EQ(f.at(317, 184), 4);
  EXPECT_EQ(f.at(318, 198), 4);
  // The throttle bar starts at drawing column 320, which is column 0 of the next row.
  for (int y = 195; y <= 199; ++y) EXPECT_TRUE(f.at(0, y) == 6 && f.at(1, y) == 6) << y;
}

TEST(IndicatorBars, NothingForZeroOrBelowAndFullHeightAbove199) {
  EXPECT_EQ(Draw(0.0, 0.0, 0.0, 0).Count(0), 65000);
  EXPECT_EQ(Draw(-100.0, -1e9, 0.0, -32768).Count(0), 65000);
  // 9950 / 50 is 199, which fills rows 0 to 198.
  Frame full = Draw(199 * 50.0, 0.0, 0.0, 0);
  EXPECT_EQ(full.Count(2), 2 * 199);
  EXPECT_EQ(full.at(6, 0), 2);
}

}  // namespace
