// A run's start-up, frames and end: the simulation's own (sim/simulation.h)
// with the run's automation around it. OpenRun (open_run.h) readies the run.
#pragma once

#include <string>

#include "run/run.h"

// Start-up from the image buffer to the start tick count, the stick
// calibration included; from its end on, what the run writes is kept.
void RunStartUp(Run& run);

// The same in two halves, for a driver that runs the calibration a pass at
// a time (the page).
void RunStartUpUntilCalibration(Run& run);
void RunStartUpAfterCalibration(Run& run);

// One pass of the frame loop: the scene drawn and shown (DrawFrame), the
// run's automation that looks at the shown frame (AfterFrameShown), the
// pilot's inputs and the flight (FlyFrame), and the run's outputs of the
// frame (AfterFrameFlown).
void RunFrame(Run& run);

// Back to text mode and every output closed; returns the frame-rate report to print.
std::string RunShutDown(Run& run);
