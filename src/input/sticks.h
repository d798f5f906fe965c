// Stick calibration at start-up and the per-frame mapping of the sticks to
// the control channels.
#pragma once

#include <cstdint>
#include <functional>

#include "flight/flight_records.h"
#include "input/game_port.h"

struct Platform;

struct AxisCalibration {
  int16_t Min = 0, Max = 0, Center = 0;
  double Scale = 0.0;
};

enum StickAxis { kJoy1X = 0, kJoy1Y = 1, kJoy2X = 2, kJoy2Y = 3 };

struct StickCalibration {
  AxisCalibration axes[4];
};

struct StickInput {
  int16_t JoystickMode = 3;  // 0 keyboard only; 1 aileron, elevator; 2 + rudder; 3 + throttle
  GamePortReading GamePortReading{};
  StickCalibration StickCalibration{};
  // Where readings come from (default: ReadGamePort on the platform) and
  // who hears of each one (a recorder); the shell sets these for replays.
  std::function<void(Platform&, int16_t mode, ::GamePortReading&)> readPort;
  std::function<void(const ::GamePortReading&, bool calibrating)> onReading;
};

// Runs the calibration screens straight on the screen until each has been
// ended by its own stick's button.
void CalibrateSticks(StickInput& sticks, Platform& platform);

// Frame loop step 6: read the port and set the channels the sticks drive.
void MapSticks(StickInput& sticks, Platform& platform, ControlInputs& controls);
