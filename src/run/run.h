// One run around a simulation: the command line it was given, the backend
// it shows on, the simulation itself, where its keys and readings come from
// (the pilot or a replay) and what it writes (its outputs and its sound).
// Two runs can live side by side, each with its own simulation.
#pragma once

#include <memory>

#include "options/command_line.h"
#include "run/auto_zoom.h"
#include "run/flight_log.h"
#include "run/hints.h"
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
  std::string settingsPath;  // where a fresh stick calibration is remembered; "" nowhere
  Backend backend = Backend::kHeadless;
  Simulation sim;

  Replay replay;
  bool replaying = false;
  RunOutputFiles outputs;
  RunSound sound;

  // The session's frames, as the telemetry, the recording and the frame
  // dumps count them: every frame flown and every rewind. Without a rewind
  // it is the simulation's frame counter.
  int32_t frame = 0;
  FlightLog flown;           // the inputs of the flight as it stands, for a rewind to fly again
  int32_t rewindFrames = 0;  // this frame goes back so many frames instead of flying; 0: it flies
  bool paused = false;       // the frame loop stands still: no frame is flown or counted
  Hints hints;
  AutoZoom autoZoom;
  LessonRun lesson;
  std::unique_ptr<Run> ghost;            // --ghost: the recorded flight flown alongside
  SceneObject* ghostAircraft = nullptr;  // the ghost's aircraft in this run's scene, once it has started
};
