// What the engine sound hears of the frame just flown: read from the
// simulation, never written back into it.
#pragma once

#include "sim/simulation.h"
#include "sound/engine_sound.h"

SoundFrame FrameHeard(const Simulation& simulation);
