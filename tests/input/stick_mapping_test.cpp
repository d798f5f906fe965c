/*
 * Checks how raw stick counts become the four control channels. The fixture feeds the sticks from
 * a scripted list instead of a port; Map appends one reading, runs MapSticks on it and hands back
 * the channels. One test gets its calibration by running CalibrationPass, the others write it by
 * hand, and the last drops the script so that the reading comes through the platform. The scale
 * used throughout is the axis's range over 100, so 100 to 500 goes with 4.0.
 */
#include <gtest/gtest.h>

#include <memory>

#include "input/stick_script.h"
#include "input/sticks.h"
#include "platform/platform.h"

namespace {

struct MappingTest : ::testing::Test {
  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
  StickInput sticks;
  StickScript script;

  void SetUp() override { UseScript(sticks, script); }
  void CalibrateEveryAxis(int16_t min, int16_t max, int16_t center, double scale) {
    for (AxisCalibration& axis : sticks.calibration.axes) axis = {min, max, center, scale};
  }
  // The script gives readings out in order, so all earlier ones must be used up first; otherwise
  // MapSticks maps an older reading than the one appended here.
  ControlInputs Map(GamePortReading reading, ControlInputs controls = {}) {
    script.readings.push_back(reading);
    MapSticks(sticks, *platform, controls);
    return controls;
  }
};

TEST_F(MappingTest, CountsBecomePercentOfTravel) {
  CalibrateEveryAxis(100, 500, 300, 4.0);
  struct Case {
    int16_t count;
    int16_t aileron, elevator, rudder, throttle;
  };
  // At 306 the aileron is (306 - 300) / 4 = 1.5, cut to 1, and the throttle is 200 - 2 * (306 -
  // 100) / 4 = 97.
  const Case cases[] = {
      {500, 50, -50, -50, 0}, {100, -50, 50, 50, 200},
      {300, 0, 0, 0, 100},    {302, 0, 0, 0, 99},                  // 0.5 and -0.5 cut toward zero; 200 - 404 / 4
      {298, 0, 0, 0, 101},                                         // -0.5 is 0, not -1
      {306, 1, -1, -1, 97},   {10000, 2425, -2425, -2425, -4750},  // an unplugged stick's count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const ControlInputs controls = Map(Counts(c.count, c.count, c.count, c.count));
    EXPECT_EQ(controls.aileron, c.aileron);
    EXPECT_EQ(controls.elevator, c.elevator);
    EXPECT_EQ(controls.rudder, c.rudder);
    EXPECT_EQ(controls.throttle, c.throttle);
  }
  // Each Map call takes exactly one reading, and it is reported as not calibrating.
  EXPECT_EQ(std::vector<bool>(std::size(cases), false), script.heard);
}

TEST_F(MappingTest, TheModeChoosesTheChannelsTheSticksDrive) {
  CalibrateEveryAxis(100, 500, 300, 4.0);
  // Four distinct values show which channels the sticks leave alone: mode 1 keeps 33 and 44, mode
  // 2 keeps 44, mode 3 keeps none.
  const ControlInputs keys{11, 22, 33, 44};
  struct Case {
    int16_t mode;
    ControlInputs expected;
  };
  for (const Case& c : {Case{1, {50, -50, 33, 44}}, Case{2, {50, -50, -50, 44}}, Case{3, {50, -50, -50, 0}}}) {
    SCOPED_TRACE(c.mode);
    sticks.joystickMode = c.mode;
    const ControlInputs controls = Map(Counts(500, 500, 500, 500), keys);
    EXPECT_EQ(controls.aileron, c.expected.aileron);
    EXPECT_EQ(controls.elevator, c.expected.elevator);
    EXPECT_EQ(controls.rudder, c.expected.rudder);
    EXPECT_EQ(controls.throttle, c.expected.throttle);
  }
}

TEST_F(MappingTest, AnAxisThatNeverMovedReadsCentredAndTheThrottleClosed) {
  // With no range the scale is 0 and cannot be divided by. The throttle gets 0 too, not the 200
  // that a count at the minimum otherwise gives.
  CalibrateEveryAxis(300, 300, 300, 0.0);
  const ControlInputs controls = Map(Counts(500, 100, 7000, 10000), ControlInputs{5, 6, 7, 8});
  EXPECT_EQ(controls.aileron, 0);
  EXPECT_EQ(controls.elevator, 0);
  EXPECT_EQ(controls.rudder, 0);
  EXPECT_EQ(controls.throttle, 0);
}

TEST_F(MappingTest, SixteenBitDifferencesAndResultsWrap) {
  // A range of one count: 10000 counts off centre are 1000000 percent, of which
  // the channel keeps the low 16 bits.
  CalibrateEveryAxis(0, 1, 0, 0.01);
  // 1000000 - 15 * 65536 = 16960.
  const ControlInputs wide = Map(Counts(10000, 10000, 10000, 10000));
  EXPECT_EQ(wide.aileron, 16960);
  EXPECT_EQ(wide.elevator, -16960);
  EXPECT_EQ(wide.rudder, -16960);
  EXPECT_EQ(wide.throttle, 31816);  // -1999800 + 31 * 65536
  // The throttle's doubled distance from the minimum is a 16-bit value:
  // 2 * 20000 wraps to -25536.
  CalibrateEveryAxis(-10000, 10000, 0, 200.0);
  EXPECT_EQ(Map(Counts(0, 0, 0, 10000)).throttle, 327);  // trunc(200 + 25536 / 200)
  // So does the difference from the centre: 10000 - (-30000) is -25536.
  CalibrateEveryAxis(-30000, 10000, -30000, 400.0);
  EXPECT_EQ(Map(Counts(10000, 10000, 10000, 10000)).aileron, -63);
}

TEST_F(MappingTest, AStickHeldWhereItsButtonWasPressedIsCentred) {
  // The third reading's button ends stick 1 and the sixth's ends stick 2; the counts read with the
  // button become the centre.
  script.readings = {
      Counts(100, 500, 100, 500), Counts(500, 100, 500, 100), WithButtons(Counts(260, 330, 380, 120), 1, 0, 0, 0),
      Counts(0, 0, 100, 500),     Counts(0, 0, 500, 100),     WithButtons(Counts(260, 330, 380, 120), 0, 0, 0, 1)};
  CalibrationProgress progress;
  while (!CalibrationPass(sticks, *platform, progress)) {
  }
  const ControlInputs controls = Map(Counts(260, 330, 380, 120));
  EXPECT_EQ(controls.aileron, 0);
  EXPECT_EQ(controls.elevator, 0);
  EXPECT_EQ(controls.rudder, 0);
  EXPECT_EQ(controls.throttle, 190);  // measured from the smallest count: 200 - 2 * 20 / 4
  EXPECT_EQ(script.heard, (std::vector<bool>{true, true, true, true, true, true, false}));
}

TEST_F(MappingTest, WithoutAReplayTheSticksReadTheGamePort) {
  sticks.readPort = nullptr;
  CalibrateEveryAxis(100, 500, 300, 4.0);
  ControlInputs controls{1, 2, 3, 4};
  MapSticks(sticks, *platform, controls);  // no port hooks: the timers are over at once
  EXPECT_EQ(sticks.reading.Joy1X, 0);
  // (0 - 300) / 4 = -75, and the throttle is 200 + 2 * 100 / 4 = 250: counts outside the
  // calibrated range are not clamped.
  EXPECT_EQ(controls.aileron, -75);
  EXPECT_EQ(controls.throttle, 250);
}

}  // namespace
