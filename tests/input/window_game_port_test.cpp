/*
 * Runs the window's game port against SDL virtual joysticks and checks the counts and buttons that
 * come out of ReadGamePort. A test plugs devices, moves their axes through its own handles,
 * installs the port on a Platform and reads; plugging and installing may come in either order,
 * since the port picks up devices that arrive or leave later. An axis position turns into a timer
 * length between 100 and 2000 polls, and an axis with no device behind it runs to the read's limit
 * of 10000. The tests at the end check only the parsing of stick maps and need no SDL device.
 */
#include "platform/window/window_game_port.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "input/sticks.h"
#include "platform/platform.h"
#include "support/port_reading_checks.h"

namespace {

// The two ends of SDL's signed 16-bit axis range.
constexpr int16_t kLow = -32768;
constexpr int16_t kHigh = 32767;
// Polls of an axis timer at the two ends and in the middle of the travel.
constexpr int16_t kShortest = 100;
constexpr int16_t kLongest = 2000;
// Halfway between the ends: (100 + 2000) / 2. The travel is linear, so an axis at 16384, three
// quarters of the way up, gives 100 + 0.75 * 1900 = 1525.
constexpr int16_t kMiddle = 1050;

// Virtual devices stand in for the hardware; each test unplugs its own.
struct WindowGamePortTest : ::testing::Test {
  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
  StickInput sticks;

  static void SetUpTestSuite() {
    // Set before SDL starts, so that the tests run on a machine without a display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  // Detaches from the highest index down until no device is left, because device indexes are
  // positions in SDL's list and a leftover would shift those of the next test.
  void TearDown() override {
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
  }
  void Install(const std::vector<std::string>& maps = {}, bool asJoystick = false) {
    StickOptions options;
    std::string error;
    // A failed ASSERT returns from Install only, so the calling test would go on without a port.
    ASSERT_TRUE(ParseStickOptions(maps, asJoystick, options, error)) << error;
    InstallWindowGamePort(*platform, options);
  }
  SDL_Joystick* Plug(SDL_JoystickType type, int axes, int buttons) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value. The caller closes the handle.
    EXPECT_GE(index, 0) << SDL_GetError();
    // The test's own handle, to move the virtual axes; the port opens its own.
    return SDL_JoystickOpen(index);
  }
  // Goes through the descriptor because the plain attach call in Plug has no parameter for a name.
  // SDL refuses a descriptor whose version is not set.
  SDL_Joystick* PlugNamed(const char* name, int axes, int buttons) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickOpen(index);
  }
  static void SetAxes(SDL_Joystick* joystick, std::initializer_list<int16_t> values) {
    int axis = 0;
    // Values go to axes 0, 1, 2 and so on; axes beyond the list keep what they had.
    for (int16_t value : values) SDL_JoystickSetVirtualAxis(joystick, axis++, value);
  }
  // Mode 3 waits for all four axes, so a single unconnected one stretches the read to its full
  // 10000 polls.
  GamePortReading Read(int16_t mode = 3) {
    GamePortReading reading;
    ReadGamePort(*platform, mode, reading);
    return reading;
  }
};

TEST_F(WindowGamePortTest, ATransmitterPluggedInCalibratesAndFlies) {
  Install();
  EXPECT_FALSE(AnyStickConnected());
  SDL_Joystick* transmitter = Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 4);
  EXPECT_TRUE(AnyStickConnected());

  // Carries the calibration from one pass to the next, including which stick is being done.
  CalibrationProgress progress;
  auto pass = [&](std::initializer_list<int16_t> axes, int pressedButton) {
    SetAxes(transmitter, axes);
    // Sets all four buttons on each pass, so the one pressed before is let go; -1 presses none.
    for (int b = 0; b < 4; ++b) SDL_JoystickSetVirtualButton(transmitter, b, b == pressedButton);
    return CalibrationPass(sticks, *platform, progress);
  };
  // Stick 1 over its whole travel, centred, button 0; then stick 2, button 2.
  EXPECT_FALSE(pass({kLow, kLow, kLow, kLow}, -1));
  EXPECT_FALSE(pass({kHigh, kHigh, kHigh, kHigh}, 3));  // stick 2's button on stick 1's screen
  EXPECT_FALSE(pass({0, 0, 0, 0}, 0));
  EXPECT_EQ(progress.stick, 2);
  EXPECT_FALSE(pass({kLow, kLow, kLow, kLow}, 1));  // stick 1's button on stick 2's screen
  EXPECT_FALSE(pass({kHigh, kHigh, kHigh, kHigh}, -1));
  EXPECT_TRUE(pass({0, 0, 0, 0}, 2));
  for (const AxisCalibration& axis : sticks.calibration.axes) {
    EXPECT_EQ(axis.Min, kShortest);
    EXPECT_EQ(axis.Max, kLongest);
    EXPECT_EQ(axis.Center, kMiddle);
    // (2000 - 100) / 100 = 19 counts for each percent of travel.
    EXPECT_EQ(axis.Scale, 19.0);
  }

  struct Case {
    std::initializer_list<int16_t> axes;  // aileron, elevator, throttle, rudder
    ControlInputs expected;
  };
  // The last row: 16384 reads 1525, so the aileron is (1525 - 1050) / 19 = 25 and the throttle 200
  // - 2 * (1525 - 100) / 19 = 50. The rudder's 12.5 is cut to 12. Axis 2 drives the throttle and
  // axis 3 the rudder, while the expected values list the rudder first.
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 100}},
      {{kHigh, kLow, kLow, kHigh}, {50, 50, -50, 200}},
      {{kLow, kHigh, kHigh, kLow}, {-50, -50, 50, 0}},
      {{16384, -16384, 16384, -8192}, {25, 25, 12, 50}},
  };
  for (const Case& c : cases) {
    SetAxes(transmitter, c.axes);
    ControlInputs controls;
    MapSticks(sticks, *platform, controls);
    SCOPED_TRACE(controls.aileron);
    EXPECT_EQ(controls.aileron, c.expected.aileron);
    EXPECT_EQ(controls.elevator, c.expected.elevator);
    EXPECT_EQ(controls.rudder, c.expected.rudder);
    EXPECT_EQ(controls.throttle, c.expected.throttle);
  }
  SDL_JoystickClose(transmitter);
}

TEST_F(WindowGamePortTest, MissingAxesNeverTimeOutAndUnpluggingReleasesEverything) {
  Install();
  SDL_Joystick* stick = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 1);
  SetAxes(stick, {kLow, kHigh});
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  GamePortReading r = Read();
  // The device has two axes, so stick 2's timers never end and count up to the limit.
  ExpectCounts(r, kShortest, kLongest, 10000, 10000);
  ExpectButtons(r, 1, 0, 0, 0);
  ExpectCounts(Read(1), kShortest, kLongest, 0, 0);  // mode 1 waits for stick 1 only

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(0);
  // The same installed port must notice the loss: every axis goes to the limit and the button held
  // at unplugging is no longer reported.
  r = Read();
  ExpectCounts(r, 10000, 10000, 10000, 10000);
  ExpectButtons(r, 0, 0, 0, 0);
}

TEST_F(WindowGamePortTest, AGamepadFliesModeTwoUnlessReadAsAJoystick) {
  SDL_Joystick* pad = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15);
  ASSERT_TRUE(SDL_IsGameController(0));
  SetAxes(pad, {-16384, 16384, kLow, kHigh, 0, 0});  // left x, y; right x, y
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  Install();
  GamePortReading r = Read();
  ExpectCounts(r, kShortest, kLongest, 575, 1525);  // right stick is stick 1
  // A is stick 1's first button and the left shoulder stick 2's second.
  ExpectButtons(r, 1, 0, 0, 1);

  // Installing again on the same platform replaces the earlier wiring. The left shoulder is raw
  // button 9, beyond the four buttons wired by default, so it drops out of the reading.
  Install({}, true);  // raw axes and buttons: 0 and 1 to stick 1, 3 and 2 to stick 2
  r = Read();
  ExpectCounts(r, 575, 1525, kLongest, kShortest);
  ExpectButtons(r, 1, 0, 0, 0);
  SDL_JoystickClose(pad);
}

TEST_F(WindowGamePortTest, TwoJoysticksAreOneStickEach) {
  SDL_Joystick* first = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2);
  SDL_Joystick* second = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2);
  SetAxes(first, {kLow, 0});
  SetAxes(second, {kHigh, kLow});
  SDL_JoystickSetVirtualButton(second, 1, 1);
  Install();
  const GamePortReading r = Read();
  // The second device's axes 0 and 1 become Joy2X and Joy2Y, unlike a single four-axis device,
  // where Joy2X comes from axis 3.
  ExpectCounts(r, kShortest, kMiddle, kLongest, kShortest);
  ExpectButtons(r, 0, 0, 0, 1);
  SDL_JoystickClose(first);
  SDL_JoystickClose(second);
}

TEST_F(WindowGamePortTest, StickMapsChooseAndReverseAxesAndButtons) {
  SDL_Joystick* first = Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 6);
  SDL_Joystick* second = Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2);
  SetAxes(first, {kHigh, kHigh, kLow, 0});
  SetAxes(second, {kLow, kHigh});
  SDL_JoystickSetVirtualButton(first, 5, 1);
  // A bare minus keeps the default axis and only reverses it. A number before the colon picks the
  // device and the one after it the axis or button, with the minus written next to the axis.
  Install({"Joy1X=-0,Joy1Y=-", "Joy2X=0:3,Joy2Y=1:-1", "Joy2Button1=0:5"});
  const GamePortReading r = Read();
  ExpectCounts(r, kShortest, kShortest, kMiddle, kShortest);
  ExpectButtons(r, 0, 0, 1, 0);
  SDL_JoystickClose(first);
  SDL_JoystickClose(second);
}

// Each platform owns its game port: a second one installed with other
// options leaves the first one's wiring as it was.
TEST_F(WindowGamePortTest, TwoPlatformsKeepTheirOwnWiring) {
  SDL_Joystick* transmitter = Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 2);
  SetAxes(transmitter, {kHigh, kHigh, kHigh, kHigh});
  Install({"Joy1X=-"});  // stick 1 across reversed
  auto other = std::make_unique<Platform>();
  InstallWindowGamePort(*other, StickOptions{});
  GamePortReading reading;
  ReadGamePort(*other, 3, reading);
  EXPECT_EQ(reading.Joy1X, kLongest);
  // Read after the second port was installed and used, so wiring shared between platforms would
  // show up here as 2000.
  EXPECT_EQ(Read().Joy1X, kShortest);
  SDL_JoystickClose(transmitter);
}

TEST_F(WindowGamePortTest, ADeviceNamedByNameIsFoundWhereverItIsPlugged) {
  // The name holds a colon of its own and is matched without regard to case.
  Install({"Joy1X=rc:radio tx:-3,Joy1Y=RC:Radio TX:0,Joy1Button1=RC:Radio TX:2", "Joy2X=Elsewhere:0"});
  for (bool radioFirst : {true, false}) {
    SCOPED_TRACE(radioFirst ? "radio first" : "radio second");
    // Exactly one of the two lines around the radio plugs the other device, which puts the radio
    // at index 0 in the first round and 1 in the second.
    SDL_Joystick* other = radioFirst ? nullptr : PlugNamed("Stick Alpha", 4, 4);
    SDL_Joystick* radio = PlugNamed("RC:Radio TX", 4, 4);
    if (!other) other = PlugNamed("Stick Alpha", 4, 4);
    SetAxes(radio, {kLow, kLow, kLow, kHigh});
    // Opposite ends from the radio's on the mapped axes, so taking the wrong device would give
    // 2000 instead of 100.
    SetAxes(other, {kHigh, kHigh, kHigh, kLow});
    SDL_JoystickSetVirtualButton(radio, 2, 1);
    const GamePortReading r = Read();
    EXPECT_EQ(r.Joy1X, kShortest);  // axis 3 at its top, reversed
    EXPECT_EQ(r.Joy1Y, kShortest);
    EXPECT_EQ(r.Joy2X, 10000);  // no device of that name: not connected
    EXPECT_EQ(r.Joy1Button1, 1);
    SDL_JoystickClose(radio);
    SDL_JoystickClose(other);
    // Called by hand to unplug both devices before the next round plugs them in the other order.
    TearDown();
  }
}

TEST_F(WindowGamePortTest, TheListShowsDevicesAndWiring) {
  SDL_Joystick* transmitter = Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 2);
  StickOptions options;
  std::string error;
  ASSERT_TRUE(ParseStickOptions({"Joy2Y=-2"}, false, options, error));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(PrintStickList(options));
  const std::string listed = testing::internal::GetCapturedStdout();
  EXPECT_NE(listed.find("0: "), std::string::npos) << listed;
  EXPECT_NE(listed.find("4 axes"), std::string::npos) << listed;
  // Joy2X is not mapped, so the list must show default wiring alongside the mapped Joy2Y.
  EXPECT_NE(listed.find("Joy2X       device 0 axis 3\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Joy2Y       device 0 axis 2, reversed\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Joy2Button1 device 0 button 2\n"), std::string::npos) << listed;
  SDL_JoystickClose(transmitter);
}

TEST(StickOptionsTest, BadMapsAreRefusedWithTheirReason) {
  struct Case {
    const char* map;
    const char* reason;
  };
  // A minus is refused for a button, which has no direction to reverse, and a second one is
  // refused for an axis.
  const Case cases[] = {
      {"Joy3X=1", "unknown name 'Joy3X'"},
      {"Joy1X", "'Joy1X' is not NAME=SOURCE"},
      {"Joy1X=", "Joy1X wants"},
      {"Joy1X=a", "Joy1X wants"},
      {"Joy1X=1:", "Joy1X wants"},
      {"Joy1X=:1", "Joy1X wants"},
      {"Joy1X=300:1", "Joy1X wants"},  // digits alone are an index, and 300 is none
      {"Joy1X=--1", "Joy1X wants"},
      {"Joy1X=300", "Joy1X wants"},
      {"Joy1Button1=-1", "Joy1Button1 wants"},
      {"Joy1X=0,,Joy1Y=1", "'' is not NAME=SOURCE"},
  };
  for (const Case& c : cases) {
    StickOptions options;
    // A marker that a failed parse must leave alone. In the last case Joy1X=0 is valid and comes
    // before the error, yet the axis must stay 7 and not become 0.
    options.axes[0].axis = 7;
    std::string error;
    EXPECT_FALSE(ParseStickOptions({c.map}, false, options, error)) << c.map;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.map << ": " << error;
    EXPECT_EQ(options.axes[0].axis, 7) << "options untouched on failure";
  }
}

TEST(StickOptionsTest, LaterMapsOverrideEarlierOnesAndNamesIgnoreCase) {
  StickOptions options;
  std::string error;
  ASSERT_TRUE(ParseStickOptions({"joy1x=2:-4", "JOY1X=5,joy2button2=1:7"}, true, options, error)) << error;
  // The later map replaces the whole entry, not just the axis: device 2 and the reversal from the
  // first map are gone, and -1 stands for no device given.
  EXPECT_EQ(options.axes[0].device, -1);
  EXPECT_EQ(options.axes[0].axis, 5);
  EXPECT_FALSE(options.axes[0].reversed);
  EXPECT_EQ(options.buttons[3].device, 1);
  EXPECT_EQ(options.buttons[3].button, 7);
  EXPECT_TRUE(options.sticksAsJoystick);
  // An axis that no map mentions keeps -1.
  EXPECT_EQ(options.axes[1].axis, -1);

  ASSERT_TRUE(ParseStickOptions({"Joy1Y=8BitDo Pro 2:-1"}, false, options, error)) << error;
  EXPECT_EQ(options.axes[1].deviceName, "8BitDo Pro 2");  // a name may start with digits
  // A device given by name leaves the index at -1, so only one of the two identifies it.
  EXPECT_EQ(options.axes[1].device, -1);
  EXPECT_EQ(options.axes[1].axis, 1);
}

}  // namespace
