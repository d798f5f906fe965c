/*
 * Sets gamepad states as the page would report them and checks the counts and buttons that
 * ReadGamePort gets from the emulated port. A write to the port passes the current gamepads to
 * TriggerWebGamePort, and reads then poll its status, so a test must set gamepads before it calls
 * Read. Positions -1, 0 and 1 come out as counts 100, 1050 and 2000, which the expected values
 * rest on. The last test runs the same path under the calibration.
 */
#include "platform/web/web_game_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/game_port.h"
#include "input/sticks.h"
#include "platform/platform.h"
#include "support/port_reading_checks.h"

namespace {

// A platform whose port 201h is the emulated one, read by the real reader.
struct EmulatedPort {
  Platform platform;
  WebGamePort port;
  std::vector<PageGamepad> gamepads;

  EmulatedPort() {
    // The hooks get only the Platform, so this pointer is their way back to the object. It holds
    // the object's address, so an EmulatedPort must stay where it was built.
    platform.hooks.portState = std::shared_ptr<void>(std::shared_ptr<void>(), this);  // not owned
    platform.hooks.gamePortWrite = [](Platform& p, uint8_t) {
      EmulatedPort& self = *static_cast<EmulatedPort*>(p.hooks.portState.get());
      TriggerWebGamePort(self.port, self.gamepads);
    };
    platform.hooks.gamePortRead = [](Platform& p) {
      return ReadWebGamePortStatus(static_cast<EmulatedPort*>(p.hooks.portState.get())->port);
    };
  }

  // Mode 3 waits for both sticks; mode 1 leaves stick 2's counts at 0.
  GamePortReading Read(int16_t mode = 3) {
    GamePortReading reading;
    ReadGamePort(platform, mode, reading);
    return reading;
  }
};

PageGamepad Standard(std::vector<double> axes, std::vector<int> pressed = {}) {
  PageGamepad pad;
  pad.standardMapping = true;
  pad.axes = axes;
  // Indices in pressed must be below 17, as the assignment is unchecked.
  pad.buttons.assign(17, false);
  for (int b : pressed) pad.buttons[static_cast<size_t>(b)] = true;
  return pad;
}

// Leaves standardMapping at its default, so the port treats the pad as a device of its own layout.
PageGamepad Plain(std::vector<double> axes, int buttons, std::vector<int> pressed = {}) {
  PageGamepad pad;
  pad.axes = axes;
  pad.buttons.assign(static_cast<size_t>(buttons), false);
  for (int b : pressed) pad.buttons[static_cast<size_t>(b)] = true;
  return pad;
}

TEST(WebGamePort, WithNoGamepadEveryAxisRunsToTheReadersLimitAndNoButtonIsDown) {
  EmulatedPort port;
  const GamePortReading r = port.Read();
  ExpectCounts(r, kMaxGamePortPolls, kMaxGamePortPolls, kMaxGamePortPolls, kMaxGamePortPolls);
  ExpectButtons(r, 0, 0, 0, 0);
}

TEST(WebGamePort, AGamepadFliesModeTwoRightStickIsStickOne) {
  EmulatedPort port;
  // Left stick centred across, half back; right stick hard left and fully back.
  port.gamepads = {Standard({0.0, 0.5, -1.0, 1.0}, {0, 4})};  // A and the left shoulder
  const GamePortReading r = port.Read();
  // Stick 1 takes axes 2 and 3, stick 2 takes axes 0 and 1; half back is 1050 + 0.5 * 950 = 1525.
  ExpectCounts(r, 100, 2000, 1050, 1525);
  ExpectButtons(r, 1, 0, 0, 1);
}

TEST(WebGamePort, ADeviceOfItsOwnLayoutOnItsOwnGivesStickTwoAxesThreeAndTwo) {
  EmulatedPort port;
  port.gamepads = {Plain({-1.0, 1.0, -0.5, 0.5}, 4, {1, 2})};
  const GamePortReading r = port.Read();
  // Stick 2 reads axis 3 across and axis 2 fore and aft: 0.5 gives 1525 and -0.5 gives 575.
  ExpectCounts(r, 100, 2000, 1525, 575);
  ExpectButtons(r, 0, 1, 1, 0);
}

TEST(WebGamePort, TwoDevicesGiveOneStickEach) {
  EmulatedPort port;
  // The first device's spare axes are at 1.0, so a fore-and-aft count of 1050 on stick 2 shows
  // that it comes from the second device.
  port.gamepads = {Plain({-1.0, -1.0, 1.0, 1.0}, 2, {0}), Plain({1.0, 0.0}, 2, {1})};
  const GamePortReading r = port.Read();
  ExpectCounts(r, 100, 100, 2000, 1050);
  ExpectButtons(r, 1, 0, 0, 1);
}

TEST(WebGamePort, AnAxisTheDeviceLacksNeverTimesOut) {
  EmulatedPort port;
  port.gamepads = {Plain({0.0, 0.0}, 0)};  // one stick's worth of axes, no buttons
  const GamePortReading r = port.Read();
  ExpectCounts(r, 1050, 1050, kMaxGamePortPolls, kMaxGamePortPolls);
  ExpectButtons(r, 0, 0, 0, 0);
  // With only stick 1 waited for, the read ends when its axes time out.
  ExpectCounts(port.Read(1), 1050, 1050, 0, 0);
}

TEST(WebGamePort, PositionsBeyondTheTravelOrNotANumberStayAtItsEnds) {
  EmulatedPort port;
  // Axis 2 is not a number and feeds stick 2's fore-and-aft count, the last one expected, which
  // lands on the low end, 100.
  port.gamepads = {Plain({-3.0, 7.5, std::nan(""), 1.0}, 0)};
  ExpectCounts(port.Read(), 100, 2000, 2000, 100);
}

TEST(WebGamePort, EachReadStartsItsTimersAfresh) {
  EmulatedPort port;
  port.gamepads = {Standard({0.0, 0.0, 1.0, -1.0})};
  ExpectCounts(port.Read(), 2000, 100, 1050, 1050);
  // Only the right stick moves between the reads, so its counts swap ends while stick 2 stays at
  // 1050.
  port.gamepads[0].axes = {0.0, 0.0, -1.0, 1.0};
  ExpectCounts(port.Read(), 100, 2000, 1050, 1050);
}

// The page's thumb sticks are calibrated by the sweep alone: each screen
// ends on its own stick's button, with the travel's ends and its centre.
TEST(WebGamePort, AFullSweepAndCentringCalibratesTheSticksOfEveryMode) {
  const std::vector<PageGamepad> sweep = FullSweepAndCentring();
  for (const int16_t mode : {int16_t{1}, int16_t{2}, int16_t{3}}) {
    SCOPED_TRACE(mode);
    EmulatedPort port;
    StickInput sticks;
    sticks.joystickMode = mode;
    size_t reads = 0;
    sticks.readPort = [&](Platform& platform, int16_t readMode, bool calibrating, GamePortReading& reading) {
      EXPECT_TRUE(calibrating);
      // Each read by the calibration steps the sweep on by one state, put in place before the port
      // is triggered.
      port.gamepads = {sweep.at(reads++)};
      ReadGamePort(platform, readMode, reading);
    };
    CalibrationProgress progress;
    // The bound on reads ends the loop when the sweep is used up, so a calibration that never
    // finishes fails the assertion below instead of hanging.
    while (!CalibrationPass(sticks, port.platform, progress) && reads < sweep.size()) {
    }
    ASSERT_TRUE(progress.finished);
    // Each stick takes three reads, and mode 1 calibrates one stick only.
    EXPECT_EQ(reads, mode == 1 ? 3u : 6u);
    EXPECT_EQ(sticks.joystickMode, mode);  // no stick skipped
    // Modes 1, 2 and 3 count 2, 3 and 4 axes.
    const int countedAxes = mode == 1 ? 2 : mode + 1;
    for (int axis = 0; axis < 4; ++axis) {
      const AxisCalibration& c = sticks.calibration.axes[axis];
      if (axis < countedAxes) {
        EXPECT_EQ(c.Min, 100) << axis;
        EXPECT_EQ(c.Max, 2000) << axis;
        EXPECT_EQ(c.Center, 1050) << axis;
      } else if (mode == 2) {
        EXPECT_EQ(c.Max, 0) << "stick 2's fore-and-aft axis is never counted in mode 2";
      } else {
        EXPECT_EQ(c.Min, 9999) << "stick 2 has no screen in mode 1";
      }
    }
  }
}

}  // namespace
