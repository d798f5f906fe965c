#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "input/scripted_port.h"
#include "input/stick_script.h"
#include "input/sticks.h"
#include "platform/platform.h"
#include "raster/primitives.h"

namespace {

struct CalibrationTest : ::testing::Test {
  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
  StickInput sticks;
  StickScript script;
  CalibrationProgress progress;

  void SetUp() override { UseScript(sticks, script); }

  // Runs passes until the calibration is over or the script has run out;
  // returns the number of passes.
  int Run(int maxPasses = 1000) {
    int passes = 0;
    while (passes < maxPasses) {
      ++passes;
      if (CalibrationPass(sticks, *platform, progress)) break;
      if (script.next >= script.readings.size()) break;
    }
    return passes;
  }
  uint8_t Pixel(int x, int y) const { return platform->screen[320 * y + x]; }
  // The marker is the only colour-2 square: its top-left corner.
  bool MarkerAt(int x, int y) const {
    for (int row = 0; row < 200; ++row) {
      for (int column = 0; column < 320; ++column) {
        const bool inside = column >= x && column < x + 10 && row >= y && row < y + 10;
        if ((Pixel(column, row) == 2) != inside) return false;
      }
    }
    return true;
  }
  const AxisCalibration& Axis(StickAxis axis) const { return sticks.calibration.axes[axis]; }
};

TEST_F(CalibrationTest, TheFirstPassPlacesTheMarkerByTheRawCounts) {
  script.readings = {Counts(150, 160, 0, 0)};
  EXPECT_FALSE(CalibrationPass(sticks, *platform, progress));
  EXPECT_EQ(Axis(kJoy1X).Min, 150);
  EXPECT_EQ(Axis(kJoy1X).Max, 150);
  EXPECT_EQ(Axis(kJoy1X).Scale, 0.0);
  EXPECT_TRUE(MarkerAt(150, 160));
  EXPECT_EQ(progress.markerX, 150);
  EXPECT_EQ(progress.markerY, 160);
}

TEST_F(CalibrationTest, RangeCentreScaleAndMarkerFollowTheStick) {
  struct Step {
    GamePortReading reading;
    int markerX, markerY;
  };
  // First pass: scale 0, raw counts clamped. Then the range 100 .. 500 (scale 4).
  const Step steps[] = {
      {Counts(100, 100, 0, 0), 121, 101}, {Counts(500, 500, 0, 0), 190, 170},
      {Counts(100, 100, 0, 0), 121, 101}, {Counts(300, 300, 0, 0), 160, 140},
      {Counts(500, 500, 0, 0), 190, 170}, {Counts(250, 450, 0, 0), 150, 170},  // x: 150 * 80 / 4 / 100 + 120
      {Counts(301, 299, 0, 0), 160, 139},                                      // 160.2 and 139.8 cut toward zero
  };
  for (const Step& step : steps) {
    script.readings.push_back(step.reading);
    EXPECT_FALSE(CalibrationPass(sticks, *platform, progress));
    SCOPED_TRACE(step.reading.Joy1X);
    EXPECT_TRUE(MarkerAt(step.markerX, step.markerY));
    EXPECT_EQ(Axis(kJoy1X).Center, step.reading.Joy1X);
    EXPECT_EQ(Axis(kJoy1Y).Center, step.reading.Joy1Y);
  }
  EXPECT_EQ(Axis(kJoy1X).Min, 100);
  EXPECT_EQ(Axis(kJoy1X).Max, 500);
  EXPECT_EQ(Axis(kJoy1X).Scale, 4.0);
  EXPECT_EQ(Axis(kJoy1Y).Scale, 4.0);
  // Stick 2's axes are not looked at on stick 1's screen.
  EXPECT_EQ(Axis(kJoy2X).Min, 9999);
  EXPECT_EQ(Axis(kJoy2X).Max, -9999);
}

TEST_F(CalibrationTest, TheScreenShowsTitleHeadingInstructionsFrameAndWayOut) {
  script.readings = {Counts(300, 300, 0, 0)};
  CalibrationPass(sticks, *platform, progress);
  auto cellHas = [&](int column, int row, uint8_t colour) {
    for (int y = 8 * (row - 1); y < 8 * row; ++y) {
      for (int x = 8 * (column - 1); x < 8 * column; ++x) {
        if (Pixel(x, y) == colour) return true;
      }
    }
    return false;
  };
  // The title line, cell for cell as PutText writes it from column 5.
  std::vector<uint8_t> title(kScreenBytes, 0);
  PutText(title.data(), 5, 1, 3, "Vellmar's RC Simulator Version 1.1");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y) == 3, title[320 * y + x] == 3) << x << "," << y;
  }
  EXPECT_TRUE(cellHas(18, 4, 6));  // the stick's digit in the heading
  EXPECT_FALSE(cellHas(8, 4, 6));  // leading blanks
  EXPECT_TRUE(cellHas(18, 6, 4));  // the digit of "Move Joystick 1"
  EXPECT_TRUE(cellHas(4, 7, 4));   // 't' of "then center it"
  EXPECT_TRUE(cellHas(4, 24, 4));  // the line with Enter and Esc
  for (auto [x, y] : {std::pair{120, 100}, {200, 100}, {120, 180}, {200, 180}}) EXPECT_EQ(Pixel(x, y), 1);
}

TEST_F(CalibrationTest, StickTwosScreenDiffersOnlyInTheDigits) {
  script.readings = {Counts(300, 300, 300, 300)};
  CalibrationPass(sticks, *platform, progress);
  const auto first = std::make_unique<Platform>(*platform);
  // Ending stick 1's screen opens stick 2's at once.
  script.readings.push_back(WithButtons(Counts(300, 300, 300, 300), 1, 0, 0, 0));
  CalibrationPass(sticks, *platform, progress);
  EXPECT_EQ(progress.stick, 2);
  script.readings.push_back(Counts(300, 300, 300, 300));
  CalibrationPass(sticks, *platform, progress);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool digitCell = (y / 8 == 3 || y / 8 == 5) && x / 8 == 17;
      if (!digitCell) {
        ASSERT_EQ(Pixel(x, y), first->screen[320 * y + x]) << x << "," << y;
      }
    }
  }
  EXPECT_NE(std::memcmp(platform->screen + 320 * 24, first->screen + 320 * 24, 320 * 8), 0);
}

TEST_F(CalibrationTest, EachScreenEndsOnlyOnItsOwnSticksButtons) {
  script.readings = {
      WithButtons(Counts(100, 100, 100, 100), 0, 0, 1, 0),  // stick 2's button: stick 1 goes on
      WithButtons(Counts(500, 500, 500, 500), 0, 0, 0, 1),
      WithButtons(Counts(300, 300, 300, 300), 0, 1, 0, 0),  // stick 1's second button ends it
      WithButtons(Counts(100, 100, 100, 100), 1, 0, 0, 0),  // stick 1's button: stick 2 goes on
      WithButtons(Counts(500, 500, 500, 500), 0, 1, 0, 0),
      WithButtons(Counts(250, 350, 250, 350), 0, 0, 0, 1),  // stick 2's second button ends it
  };
  EXPECT_EQ(Run(), 6);
  EXPECT_TRUE(progress.finished);
  EXPECT_FALSE(progress.quit);
  EXPECT_EQ(sticks.joystickMode, 3);
  EXPECT_EQ(Axis(kJoy1X).Center, 300);
  EXPECT_EQ(Axis(kJoy2X).Min, 100);
  EXPECT_EQ(Axis(kJoy2X).Max, 500);
  EXPECT_EQ(Axis(kJoy2X).Center, 250);
  EXPECT_EQ(Axis(kJoy2Y).Center, 350);
  EXPECT_EQ(Axis(kJoy2Y).Scale, 4.0);
  // Stick 1's calibration is kept from its own screen.
  EXPECT_EQ(Axis(kJoy1Y).Center, 300);
  EXPECT_EQ(std::vector<bool>(6, true), script.heard);
}

TEST_F(CalibrationTest, ModeOneShowsOnlyStickOnesScreen) {
  sticks.joystickMode = 1;
  sticks.calibration.axes[kJoy2X].Center = 77;
  script.readings = {Counts(100, 100, 0, 0), WithButtons(Counts(300, 300, 0, 0), 1, 0, 0, 0)};
  EXPECT_EQ(Run(), 2);
  EXPECT_TRUE(progress.finished);
  EXPECT_EQ(progress.stick, 1);
  EXPECT_EQ(Axis(kJoy2X).Min, 9999);
  EXPECT_EQ(Axis(kJoy2X).Max, -9999);
  EXPECT_EQ(Axis(kJoy2X).Center, 77);
}

TEST_F(CalibrationTest, ModeTwoNeverCountsTheThrottleAxis) {
  sticks.joystickMode = 2;
  // Real reads: the throttle's timer runs but mode 2 does not count it.
  sticks.readPort = nullptr;
  ScriptedPort port;
  InstallScriptedPort(*platform, port);
  port.timerPolls[0] = port.timerPolls[1] = 300;
  port.timerPolls[3] = 800;
  port.pressedUntil[0] = kTimerNeverEnds;
  CalibrationPass(sticks, *platform, progress);
  port.pressedUntil[0] = 0;
  ASSERT_EQ(progress.stick, 2);
  for (int x : {100, 500, 300}) {
    port.timerPolls[2] = x;
    CalibrationPass(sticks, *platform, progress);
    EXPECT_EQ(progress.markerY, 101);
  }
  EXPECT_EQ(Axis(kJoy2Y).Min, 0);
  EXPECT_EQ(Axis(kJoy2Y).Max, 0);
  EXPECT_EQ(Axis(kJoy2Y).Scale, 0.0);
  EXPECT_EQ(Axis(kJoy2X).Scale, 4.0);
  EXPECT_EQ(progress.markerX, 160);
}

TEST_F(CalibrationTest, AnAbsentStickTwoKeepsTheMarkerInTheCorner) {
  script.readings = {WithButtons(Counts(300, 300, 10000, 10000), 1, 0, 0, 0)};
  for (int pass = 0; pass < 3; ++pass) {
    script.readings.push_back(Counts(300, 300, 10000, 10000));
    EXPECT_FALSE(CalibrationPass(sticks, *platform, progress));
  }
  EXPECT_EQ(progress.stick, 2);
  EXPECT_TRUE(MarkerAt(190, 170));
  // 10000 is never below the start value 9999 of Min: a range of one count.
  EXPECT_EQ(Axis(kJoy2X).Min, 9999);
  EXPECT_EQ(Axis(kJoy2X).Max, 10000);
  EXPECT_EQ(Axis(kJoy2X).Scale, 0.01);
}

TEST_F(CalibrationTest, EnterSkipsTheStickAndItsChannelsStayWithTheKeys) {
  struct Case {
    int16_t mode;
    int stickSkipped;
    int16_t modeAfter;
  };
  for (const Case c : {Case{3, 1, 0}, Case{3, 2, 1}, Case{2, 2, 1}, Case{1, 1, 0}, Case{2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " skip " << c.stickSkipped);
    StickInput fresh;
    sticks.joystickMode = c.mode;
    sticks.calibration = fresh.calibration;
    progress = CalibrationProgress{};
    script.next = 0;
    script.readings = {Counts(300, 300, 300, 300)};
    if (c.stickSkipped == 2) script.readings.push_back(WithButtons(Counts(300, 300, 300, 300), 1, 0, 0, 0));
    while (script.next < script.readings.size()) ASSERT_FALSE(CalibrationPass(sticks, *platform, progress));
    platform->consoleInput.push_back(13);
    EXPECT_TRUE(CalibrationPass(sticks, *platform, progress));
    EXPECT_FALSE(progress.quit);
    EXPECT_EQ(sticks.joystickMode, c.modeAfter);
  }
}

TEST_F(CalibrationTest, EscEndsTheCalibrationAsAQuit) {
  script.readings = {Counts(300, 300, 300, 300)};
  platform->consoleInput.push_back(27);
  EXPECT_TRUE(CalibrationPass(sticks, *platform, progress));
  EXPECT_TRUE(progress.quit);
  EXPECT_TRUE(CalibrationPass(sticks, *platform, progress));  // nothing more happens
  EXPECT_EQ(script.next, 1u);
}

TEST_F(CalibrationTest, OtherKeysAreDroppedWithoutEndingTheScreen) {
  script.readings = {Counts(300, 300, 300, 300), Counts(300, 300, 300, 300)};
  // 'a', then an extended key whose scan code (28) must not pass for a key of its own,
  // then an extended key with scan code 13 that is not Enter.
  for (uint8_t code : {uint8_t{'a'}, uint8_t{0}, uint8_t{28}, uint8_t{0}, uint8_t{13}})
    platform->consoleInput.push_back(code);
  EXPECT_FALSE(CalibrationPass(sticks, *platform, progress));
  EXPECT_TRUE(platform->consoleInput.empty());
  EXPECT_EQ(sticks.joystickMode, 3);
}

TEST_F(CalibrationTest, CalibrateSticksRunsThePassesUntilTheLastButton) {
  int presents = 0;
  platform->hooks.displayState = std::shared_ptr<void>(std::shared_ptr<void>(), &presents);  // not owned
  platform->hooks.present = [](Platform& p) { ++*static_cast<int*>(p.hooks.displayState.get()); };
  script.readings = {
      Counts(100, 100, 100, 100), Counts(500, 500, 500, 500), WithButtons(Counts(300, 300, 300, 300), 1, 0, 0, 0),
      Counts(100, 100, 100, 100), Counts(500, 500, 500, 500), WithButtons(Counts(300, 300, 300, 300), 0, 0, 1, 0)};
  CalibrateSticks(sticks, *platform);
  EXPECT_EQ(script.next, 6u);
  EXPECT_EQ(presents, 6);
  EXPECT_EQ(Axis(kJoy2Y).Scale, 4.0);
}

}  // namespace
