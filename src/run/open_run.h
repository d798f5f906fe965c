// Everything a run sets up before its start-up screens, written once for
// every driver: the desktop program, the web page, the fuzz targets and the
// benchmarks. A setting that applies before start-up goes here.
#pragma once

#include <string>

#include "run/run.h"

// For a run whose command line is set: enters the data folder (the page's
// packed world when none is given), opens the replay and every output of
// the table (outputs.h), installs the backend and chooses where the sticks
// are read. Paths are taken relative to the folder the program started in.
// False with a one-line problem in error; a run given a replay already
// (replaying set) keeps it.
bool OpenRun(Run& run, Backend backend, std::string& error);

// After RunShutDown: lets go of what the backend holds (the window).
void CloseRun(Run& run);

// Run first of all: a closed standard input, output or error gets
// /dev/null, so that no file the program opens takes its place and the
// program's messages never land in an output.
void OpenNullOntoClosedStandardStreams();

// A problem that ends the run before it starts: "rcsim: MESSAGE" on one
// line, status 1.
[[noreturn]] void Refuse(const std::string& message);
