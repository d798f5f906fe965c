#include "input/sticks.h"

void ReadSticks(StickInput& sticks, Platform& platform, bool calibrating) {
  if (sticks.readPort) {
    sticks.readPort(platform, sticks.JoystickMode, calibrating, sticks.reading);
  } else {
    ReadGamePort(platform, sticks.JoystickMode, sticks.reading);
  }
  if (sticks.onReading) sticks.onReading(sticks.reading, calibrating);
}
