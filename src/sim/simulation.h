// The simulated frame and nothing else: every subsystem's state of one
// simulation, owned here and handed to the free functions that read and
// write it. Nothing here knows of files, options or replays: a run (src/run)
// owns a simulation and feeds it keys and readings through its platform.
// Two simulations can live side by side (the TwoSimulators test flies two in turn).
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
#include "sim/camera.h"

struct Simulation {
  std::string modelFileName = "TRAINER.POL";  // read from the current folder at start-up
  std::vector<std::string> addedScenery;      // static objects loaded after the field's STAT*.POL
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

  bool quit = false;
  bool updateReset = false;  // this frame's update began with a reset pending: it put the aircraft back at its start
  int32_t frameCounter = 0;
  int32_t startTicks = 0;
  std::vector<uint8_t> keysThisFrame;  // every code the keys step took from the console this frame
};

// Start-up from the image buffer to the start tick count, the stick
// calibration included.
void StartUp(Simulation& simulation);

// The same in two halves, for a driver that runs the calibration a pass at a
// time: up to the palette and the scene context pointed at the simulation's
// camera, image and flight records; and from the object list on.
void StartUpUntilCalibration(Simulation& simulation);
void StartUpAfterCalibration(Simulation& simulation);

// The first half of a frame: the objects' transforms, the backdrop, the
// objects sorted and drawn, the screen shown.
void DrawFrame(Simulation& simulation);

// The second half: the pilot's sticks and keys, the camera, the indicator
// bars drawn into the next frame, the view and the objects' updates; then
// the frame counted.
void FlyFrame(Simulation& simulation);
