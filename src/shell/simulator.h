// The whole simulator as one record: every subsystem's state, owned here
// and handed to the free functions that read and write it. Two simulators
// can live side by side (the TwoSimulators test flies two in turn).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flight/flight_records.h"
#include "input/sticks.h"
#include "platform/platform.h"
#include "raster/backdrop.h"
#include "raster/image_buffer.h"
#include "scene/object_list.h"
#include "shell/camera.h"
#include "shell/command_line.h"
#include "shell/flight_sound.h"
#include "shell/open_simulator.h"
#include "shell/replay.h"
#include "shell/telemetry.h"

struct Simulator {
  CommandLine commandLine;
  Platform platform;
  ImageBuffer image;
  Backdrop backdrop;
  ObjectList objects;
  FlightParameters flightParameters;
  FlightState flightState;
  ControlInputs controls;
  Camera camera;
  StickInput sticks;
  SceneContext sceneContext;
  SceneObject* aircraft = nullptr;

  Backend backend = Backend::kHeadless;
  bool quit = false;
  bool updateReset = false;  // this frame's update began with a reset pending: it put the aircraft back at its start
  int32_t frameCounter = 0;
  int32_t startTicks = 0;

  // Automation: where keys and readings come from and where the run is written.
  Replay replay;
  bool replaying = false;
  Recorder recorder;
  Telemetry telemetry;
  std::vector<uint8_t> keysThisFrame;
  FlightSound sound;
};

// Start-up from the image buffer to the start tick count, the stick
// calibration included. OpenSimulator must have readied the simulator.
void RunStartUp(Simulator& simulator);

// The same in two halves, for a driver that runs the calibration a pass at a
// time: up to the palette and the scene context pointed at the simulator's
// camera, image and flight records; and from the object list on.
void RunStartUpUntilCalibration(Simulator& simulator);
void RunStartUpAfterCalibration(Simulator& simulator);

// One pass of the frame loop: the scene drawn and shown (DrawFrame), the
// run's automation that looks at the shown frame (AfterFrameShown), the
// pilot's inputs and the flight (FlyFrame), and the run's outputs of the
// frame (AfterFrameFlown).
void RunFrame(Simulator& simulator);

// Back to text mode; returns the frame-rate report to print.
std::string RunShutDown(Simulator& simulator);
