// One run around a simulation: the command line it was given, the backend
// it shows on, the simulation itself, where its keys and readings come from
// (the pilot or a replay) and what it writes (its outputs and its sound).
// Two runs can live side by side, each with its own simulation.
#pragma once

#include <memory>

#include "options/command_line.h"
#include "run/lesson_run.h"
#include "run/outputs.h"
#include "run/replay.h"
#include "run/run_sound.h"
#include "sim/simulation.h"

// Where the screen, the keys and the sticks come from.
enum class Backend {
  kHeadless,  // nothing shown; keys and sticks only from a replay
  kWindow,    // the desktop window with its joysticks
  kPage,      // the web page with its gamepads
};

struct Run {
  CommandLine commandLine;
  Backend backend = Backend::kHeadless;
  Simulation sim;

  Replay replay;
  bool replaying = false;
  RunOutputFiles outputs;
  RunSound sound;
  LessonRun lesson;
  std::unique_ptr<Run> ghost;            // --ghost: the recorded flight flown alongside
  SceneObject* ghostAircraft = nullptr;  // the ghost's aircraft in this run's scene, once it has started
};
