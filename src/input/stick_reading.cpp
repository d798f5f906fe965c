/*
 * Both sources fill the same sticks.reading, so onReading hears exactly the counts the callers use
 * afterwards.
 */
#include "input/sticks.h"

void ReadSticks(StickInput& sticks, Platform& platform, bool calibrating) {
  if (sticks.readPort) {
    sticks.readPort(platform, sticks.joystickMode, calibrating, sticks.reading);
  } else {
    ReadGamePort(platform, sticks.joystickMode, sticks.reading);
  }
  if (sticks.onReading) sticks.onReading(sticks.reading, calibrating);
}
