// Calibration remembered: after the pilot calibrates the sticks on the
// screens, the settings file keeps each stick's ends and centre and the
// device that drove it (options/remembered_stick.h). The next start feeds
// them through the same screens, as a replay's calibration readings are
// fed, so that the screens pass by themselves; c on the first screen (the
// band says so) calibrates afresh, and so does a stick now driven by
// another device or reading outside its remembered travel, with a line
// saying why. A recording holds the readings fed, as it holds the pilot's.
#pragma once

#include <string>
#include <vector>

#include "input/game_port.h"
#include "options/remembered_stick.h"

struct Run;

// The calibration readings that give back a remembered stick (1 or 2): held
// at the low ends for holdPasses passes, at the high ends, then centred
// with its button pressed.
std::vector<GamePortReading> RememberedReadings(int stick, const RememberedStick& remembered, int holdPasses);

// The stick calibration of the run's start-up, between the simulation's
// two halves of it.
void CalibrateRunSticks(Run& run);
