// --dump-frames: every shown screen as DIR/frame-NNNNNN.png, in the colours
// the screen had. An output of the run (outputs.h): kFrameDumpOutput.
#pragma once

#include "run/outputs.h"

// Creates the folder when it is missing.
bool OpenFrameDumps(OpenOutput& dumps, std::string& error);
