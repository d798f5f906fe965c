#include <cstring>

#include "geometry/fixed.h"
#include "geometry/int16_arithmetic.h"
#include "input/sticks.h"
#include "platform/console_keys.h"
#include "platform/platform.h"
#include "raster/primitives.h"
#include "raster/title_line.h"

namespace {

struct StickScreen {
  StickAxis across, foreAndAft;
  const char* heading;
  const char* instruction;
};

const StickScreen kScreens[2] = {
    {kJoy1X, kJoy1Y, "        Joystick 1 Calibration", "   Move Joystick 1 all over,"},
    {kJoy2X, kJoy2Y, "        Joystick 2 Calibration", "   Move Joystick 2 all over,"},
};

int16_t AxisCount(const GamePortReading& r, StickAxis axis) {
  switch (axis) {
    case kJoy1X: return r.Joy1X;
    case kJoy1Y: return r.Joy1Y;
    case kJoy2X: return r.Joy2X;
    case kJoy2Y: return r.Joy2Y;
  }
  return 0;
}

bool ButtonPressed(const GamePortReading& r, int16_t stick) {
  return stick == 1 ? (r.Joy1Button1 != 0 || r.Joy1Button2 != 0) : (r.Joy2Button1 != 0 || r.Joy2Button2 != 0);
}

void OpenScreen(Platform& platform, CalibrationProgress& progress, int16_t stick) {
  const StickScreen& screen = kScreens[stick - 1];
  std::memset(platform.screen, 0, sizeof platform.screen);
  PutText(platform.screen, 5, 1, 3, kTitleLine);
  PutText(platform.screen, 1, 4, 6, screen.heading);
  PutText(platform.screen, 1, 6, 4, screen.instruction);
  PutText(platform.screen, 1, 7, 4, "   then center it and press a button");
  PutText(platform.screen, 4, 24, 4, "Enter: skip this stick   Esc: quit");
  DrawCalibrationFrame(platform.screen);
  progress.stick = stick;
  progress.markerX = 160;
  progress.markerY = 140;
}

void Widen(AxisCalibration& axis, int16_t count) {
  if (count > axis.Max) axis.Max = count;
  if (count < axis.Min) axis.Min = count;
}

// Takes the count as the centre so far and returns the marker coordinate:
// the raw count while the range seen is empty, else the count's place
// across the 80 pixels of the frame from origin.
int16_t PlaceOnAxis(AxisCalibration& axis, int16_t count, double origin) {
  axis.Center = count;
  axis.Scale = Sub16(axis.Max, axis.Min) / 100.0;
  if (axis.Scale == 0.0) return count;
  return TruncToInt16(Sub16(count, axis.Min) * 80.0 / axis.Scale / 100.0 + origin);
}

int16_t Clamp(int16_t value, int16_t low, int16_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

void MoveMarker(StickInput& sticks, Platform& platform, CalibrationProgress& progress) {
  const StickScreen& screen = kScreens[progress.stick - 1];
  AxisCalibration* axes = sticks.calibration.axes;
  const int16_t acrossCount = AxisCount(sticks.reading, screen.across);
  const int16_t foreAndAftCount = AxisCount(sticks.reading, screen.foreAndAft);
  AxisCalibration& across = axes[screen.across];
  AxisCalibration& foreAndAft = axes[screen.foreAndAft];
  Widen(across, acrossCount);
  Widen(foreAndAft, foreAndAftCount);

  DrawBox(platform.screen, progress.markerX, progress.markerY, 0);
  const int16_t x = PlaceOnAxis(across, acrossCount, 120.0);
  const int16_t y = PlaceOnAxis(foreAndAft, foreAndAftCount, 100.0);
  // The 10x10 marker stays inside the outline whatever the counts.
  progress.markerX = Clamp(x, 121, 190);
  progress.markerY = Clamp(y, 101, 170);
  DrawBox(platform.screen, progress.markerX, progress.markerY, 2);
}

// Enter gives up on the stick on the screen, Esc on the program; any other
// key is dropped so that it does not fly the first frame, and told in progress.
void TakeKeys(StickInput& sticks, Platform& platform, CalibrationProgress& progress) {
  progress.otherKey = 0;
  while (!progress.finished && KeyWaiting(platform)) {
    const uint8_t code = ReadKey(platform);
    if (code == 0) {
      ReadKey(platform);  // an extended key's scan code
    } else if (code == kKeyEsc) {
      progress.quit = true;
      progress.finished = true;
    } else if (code == kKeyEnter) {
      sticks.joystickMode = static_cast<int16_t>(progress.stick - 1);
      progress.finished = true;
    } else {
      progress.otherKey = code;
    }
  }
}

}  // namespace

bool CalibrationPass(StickInput& sticks, Platform& platform, CalibrationProgress& progress) {
  if (progress.finished) return true;
  if (progress.stick == 0) {
    for (AxisCalibration& axis : sticks.calibration.axes) {
      axis.Min = 9999;
      axis.Max = -9999;
    }
    OpenScreen(platform, progress, 1);
  }
  ReadSticks(sticks, platform, true);
  MoveMarker(sticks, platform, progress);
  PresentScreen(platform);
  TakeKeys(sticks, platform, progress);
  if (!progress.finished && ButtonPressed(sticks.reading, progress.stick)) {
    // No wait for the button to come up: the next screen listens to other buttons.
    if (progress.stick == 1 && sticks.joystickMode > 1) OpenScreen(platform, progress, 2);
    else progress.finished = true;
  }
  return progress.finished;
}

void CalibrateSticks(StickInput& sticks, Platform& platform) {
  CalibrationProgress progress;
  while (!CalibrationPass(sticks, platform, progress)) {
  }
  if (progress.quit) {
    SetTextMode(platform);
    FatalExit("");
  }
}
