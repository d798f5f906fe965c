/*
 * Feeds key codes through the console queue into HandleKeys and checks what they do to the
 * controls, the camera, the flight flags and the quit flag. KeyWorld holds that state; Press
 * queues its codes and then runs HandleKeys once, so the codes of one Press count as one frame,
 * while the state carries over to the next. The last test uses no keys and calls RunResetBlock
 * directly on values set beforehand.
 */
#include "sim/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/platform.h"

namespace {

struct KeyWorld {
  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
  ControlInputs controls;
  Camera camera;
  FlightState flight;
  bool quit = false;
  std::vector<uint8_t> read;

  void Press(std::vector<uint8_t> codes) {
    for (uint8_t code : codes) platform->consoleInput.push_back(code);
    HandleKeys(*platform, {controls, camera, flight, quit}, read);
  }
};

TEST(Keyboard, KeyTable) {
  // Values stand in the order aileron, elevator, rudder, throttle. A cursor key arrives as two
  // codes, 0 and then its scan code. Sums wrap in 16 bits: 32765 + 5 = 32770, which becomes 32770
  // - 65536 = -32766.
  const struct {
    const char* what;
    std::vector<uint8_t> codes;
    ControlInputs start;
    ControlInputs expected;
  } cases[] = {
      {"d throttle up", {'d'}, {0, 0, 0, 0}, {0, 0, 0, 5}},
      {"d has no upper limit, wraps", {'d'}, {0, 0, 0, 32765}, {0, 0, 0, -32766}},
      {"e from 5 gives 0", {'e'}, {0, 0, 0, 5}, {0, 0, 0, 0}},
      {"e below 5 does nothing", {'e'}, {0, 0, 0, 3}, {0, 0, 0, 3}},
      {"x rudder right", {'x'}, {0, 0, 0, 0}, {0, 0, 50, 0}},
      {"z rudder left", {'z'}, {0, 0, 0, 0}, {0, 0, -50, 0}},
      {"cursor up", {0, 72}, {0, 0, 0, 0}, {0, 50, 0, 0}},
      {"cursor down", {0, 80}, {0, 0, 0, 0}, {0, -50, 0, 0}},
      {"cursor left", {0, 75}, {0, 0, 0, 0}, {-50, 0, 0, 0}},
      {"cursor right", {0, 77}, {0, 0, 0, 0}, {50, 0, 0, 0}},
      {"three ups add up in one frame", {0, 72, 0, 72, 0, 72}, {0, 0, 0, 0}, {0, 150, 0, 0}},
      {"keypad centre keeps throttle", {0, 76}, {10, -20, 30, 40}, {0, 0, 0, 40}},
      {"upper-case letters do nothing", {'A', 'D', 'E', 'I', 'X', 'Z'}, {1, 2, 3, 10}, {1, 2, 3, 10}},
      {"unknown scan codes do nothing", {0, 71, 0, 73}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"elevator wraps in 16 bits", {0, 72}, {0, 32760, 0, 0}, {0, -32726, 0, 0}},
  };
  for (const auto& c : cases) {
    // A fresh KeyWorld for each case, so no controls or codes carry over from the one before.
    KeyWorld w;
    w.controls = c.start;
    w.Press(c.codes);
    EXPECT_EQ(w.controls.aileron, c.expected.aileron) << c.what;
    EXPECT_EQ(w.controls.elevator, c.expected.elevator) << c.what;
    EXPECT_EQ(w.controls.rudder, c.expected.rudder) << c.what;
    EXPECT_EQ(w.controls.throttle, c.expected.throttle) << c.what;
    EXPECT_FALSE(w.quit) << c.what;
    // Codes that change nothing must be reported in read as well, and so must the 0 before a scan
    // code.
    EXPECT_EQ(w.read, c.codes) << c.what;
  }
}

TEST(Keyboard, ZoomStaysBetweenMinusFiveAndMinusOne) {
  KeyWorld w;
  std::vector<double> seen;
  // From -2.0 in steps of 0.5 the sixth press reaches -5.0, and the last two must leave it there.
  for (int i = 0; i < 8; ++i) {
    w.Press({'+'});
    seen.push_back(w.camera.Zoom);
  }
  EXPECT_EQ(seen, (std::vector<double>{-2.5, -3.0, -3.5, -4.0, -4.5, -5.0, -5.0, -5.0}));
  // Eight presses lead from -5.0 to -1.0; the other two meet the limit.
  for (int i = 0; i < 10; ++i) w.Press({'-'});
  EXPECT_EQ(w.camera.Zoom, -1.0);
}

TEST(Keyboard, UpperAndLowerYMoveTheEyeOppositeWays) {
  KeyWorld w;
  w.Press({'Y'});
  EXPECT_EQ(w.camera.EyePoint[1], 150 * 65536 + 65535);
  // One Y up and two y down end one step of 65535 below the start.
  w.Press({'y', 'y'});
  EXPECT_EQ(w.camera.EyePoint[1], 150 * 65536 - 65535);
}

TEST(Keyboard, FlagsAndKeysAfterEscStillCount) {
  KeyWorld w;
  w.Press({'a', 27, 'i', 'd'});
  EXPECT_TRUE(w.quit);
  EXPECT_EQ(w.flight.autoLevel, 1);
  EXPECT_EQ(w.flight.resetRequest, 1);
  EXPECT_EQ(w.controls.throttle, 5);
  EXPECT_TRUE(w.platform->consoleInput.empty());
}

TEST(Keyboard, ResetBlockClearsControlsPositionSpeedAndView) {
  KeyWorld w;
  w.controls = {10, 20, 30, 40};
  w.flight.positionX = 1.0;
  w.flight.positionY = 2.0;
  w.flight.positionZ = 3.0;
  w.flight.speed = 4.0;
  w.flight.resetRequest = 1;
  w.flight.angleOfAttack = 5.0;
  w.camera.ViewMatrix[1] = 77;
  w.camera.EyeTranslation[3] = 88;
  w.camera.EyeRotation[0] = 99;
  RunResetBlock(w.controls, w.flight, w.camera);
  EXPECT_EQ(w.controls.throttle, 0);
  EXPECT_EQ(w.controls.aileron, 0);
  EXPECT_EQ(w.flight.positionX, 0.0);
  EXPECT_EQ(w.flight.positionZ, 0.0);
  EXPECT_EQ(w.flight.speed, 0.0);
  EXPECT_EQ(w.flight.resetRequest, 1);     // the flight model takes it up
  EXPECT_EQ(w.flight.angleOfAttack, 5.0);  // not the block's business
  for (int i = 0; i < 16; ++i) {
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, where 65536 is 1.0 in Fixed.
    const Fixed identity = (i % 5 == 0) ? 65536 : 0;
    EXPECT_EQ(w.camera.ViewMatrix[i], identity);
    EXPECT_EQ(w.camera.EyeTranslation[i], identity);
    EXPECT_EQ(w.camera.EyeRotation[i], identity);
  }
}

}  // namespace
