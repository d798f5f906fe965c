// The window's pace, on a clock the test turns by hand: the order of
// deadlines is checked, not the time a loaded machine takes to meet them.

#include "platform/window/frame_pace.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kPeriod = 100;

// Shows a frame that is ready at ready: it waits, if it must, and is shown.
uint64_t Show(FramePace& pace, uint64_t ready) {
  const uint64_t shown = ready + TicksToWait(pace, ready);
  FrameShown(pace, shown);
  return shown;
}

TEST(FramePace, FramesReadyEarlyAreShownOnePeriodApart) {
  FramePace pace{kPeriod, 0};
  const uint64_t first = Show(pace, 1000);
  EXPECT_EQ(first, 1000u);  // the first frame sets the pace
  for (uint64_t k = 1; k <= 10; ++k) EXPECT_EQ(Show(pace, first + (k - 1) * kPeriod + 1), first + k * kPeriod);
}

TEST(FramePace, ALateFrameIsCaughtUpOnTheNext) {
  FramePace pace{kPeriod, 0};
  Show(pace, 0);
  EXPECT_EQ(Show(pace, 150), 150u);  // due at 100, ready late: shown at once
  EXPECT_EQ(Show(pace, 160), 200u);  // the next keeps its own deadline
  EXPECT_EQ(Show(pace, 210), 300u);
}

TEST(FramePace, AStallOfMoreThanAFrameStartsThePaceAfresh) {
  FramePace pace{kPeriod, 0};
  Show(pace, 0);
  EXPECT_EQ(Show(pace, 450), 450u);  // due at 100: more than a period late
  EXPECT_EQ(Show(pace, 460), 550u);  // paced from the stall, not racing to make up 350
}

TEST(FramePace, UnpacedFramesNeverWait) {
  FramePace pace{0, 0};
  for (uint64_t now : {0u, 1u, 2u}) EXPECT_EQ(Show(pace, now), now);
}

}  // namespace
