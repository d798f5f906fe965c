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
  double Scale = 0.0;  // counts per percent of the axis's travel; 0 while Max equals Min
};

enum StickAxis { kJoy1X = 0, kJoy1Y = 1, kJoy2X = 2, kJoy2Y = 3 };

struct StickCalibration {
  AxisCalibration axes[4];
};

struct StickInput {
  int16_t joystickMode = 3;   // 0 keyboard only; 1 aileron, elevator; 2 + rudder; 3 + throttle
  GamePortReading reading{};  // the last read
  StickCalibration calibration{};
  // Where readings come from (default: ReadGamePort on the platform) and
  // who hears of each one (a recorder); the shell sets these for replays.
  // readPort fills the reading it is given, which holds the previous one;
  // calibrating tells the calibration screens' reads from the frames'.
  std::function<void(Platform&, int16_t mode, bool calibrating, GamePortReading&)> readPort;
  std::function<void(const GamePortReading&, bool calibrating)> onReading;
};

// One read of the sticks through readPort (or the game port), told to onReading.
void ReadSticks(StickInput& sticks, Platform& platform, bool calibrating);

// Where the calibration stands between passes. A fresh record starts it.
struct CalibrationProgress {
  int16_t stick = 0;  // the stick whose screen is up, 1 or 2; 0 before the first pass
  int16_t markerX = 160, markerY = 140;
  bool finished = false;
  bool quit = false;     // Esc on a screen: the pilot wants out of the program
  uint8_t otherKey = 0;  // the last key of the pass that neither skips nor quits (dropped, but told)
};

// One pass of the calibration screens: one read, the marker moved, the
// screen presented. The first pass opens the stick 1 screen. Returns true
// once the calibration is over: the last screen ended by its stick's button,
// a stick skipped with Enter (its channels and those of any later stick stay
// with the keyboard: joystickMode drops to 0 or 1), or Esc (quit set).
// Never waits, so a browser frame can run one pass.
bool CalibrationPass(StickInput& sticks, Platform& platform, CalibrationProgress& progress);

// Runs the calibration screens until each has been ended by its own stick's
// button or skipped. Esc ends the program (text mode back, status 1).
void CalibrateSticks(StickInput& sticks, Platform& platform);

// Each frame, before the keys: read the port and set the channels the sticks drive.
void MapSticks(StickInput& sticks, Platform& platform, ControlInputs& controls);
