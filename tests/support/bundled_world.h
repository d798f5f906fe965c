// The bundled world, the soak's random
// replay, files read and written whole, telemetry read as columns.
#pragma once

#include <string>

#include "support/file_bytes.h"
#include "support/telemetry_columns.h"

// The bundled world of the source tree.
std::string BundledWorld();

// Writes the seeded random replay of long_runs/soak_replay.py to path.
void WriteSoakReplay(int seed, int frames, const std::string& path);
