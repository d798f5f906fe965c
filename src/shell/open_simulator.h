// Everything a run sets up before its start-up screens, written once for
// every driver: the desktop program, the web page, the fuzz targets and the
// benchmarks. A setting that applies before start-up goes here.
#pragma once

#include <string>

struct Simulator;

// Where the screen, the keys and the sticks come from.
enum class Backend {
  kHeadless,  // nothing shown; keys and sticks only from a replay
  kWindow,    // the desktop window with its joysticks
  kPage,      // the web page with its gamepads
};

// For a simulator whose command line is set: enters the data folder (the
// page's packed world when none is given), opens the replay, the recording,
// the telemetry and the frame dump folder, installs the backend and chooses
// where the sticks are read. Automation paths are taken relative to the
// folder the program started in. False with a one-line problem in error;
// a simulator given a replay already (replaying set) keeps it.
bool OpenSimulator(Simulator& simulator, Backend backend, std::string& error);

// After RunShutDown: lets go of what the backend holds (the window).
void CloseSimulator(Simulator& simulator);

// A problem that ends the run before it starts: "rcsim: MESSAGE" on one
// line, status 1.
[[noreturn]] void Refuse(const std::string& message);
