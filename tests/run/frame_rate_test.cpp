#include "run/frame_rate.h"

#include <gtest/gtest.h>

TEST(FrameRateReport, CountsWholeSecondsOfTicks) {
  const struct {
    int32_t frames, ticks;
    const char* line;
  } cases[] = {
      {500, 91, "\nFrames per second : 100.0\n"},   // 91 ticks are 5 seconds
      {1000, 59, "\nFrames per second : 333.3\n"},  // 59 ticks: 3 whole seconds
      {37, 21, "\nFrames per second : 37.0\n"},     // 21 ticks: 1 second, the count is the rate
      {123456, 1820, "\nFrames per second : 1234.5\n"},
      {500, 20, ""},  // too short a run to report
      {500, 0, ""},
      {500, -5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameRateReport(c.frames, c.ticks), c.line) << c.frames << " " << c.ticks;
}
