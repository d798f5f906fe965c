/*
 * Starts a simulation up, then advances it in frames of two halves: DrawFrame shows the state as
 * it stands, and FlyFrame takes the input and moves that state on. The objects do their own work
 * through callable slots, which CallSlot runs along the list with one shared scene context. That
 * context holds pointers into the Simulation itself, so the Simulation must stay at one address
 * once start-up has set them. Both halves of a frame need start-up to be complete.
 */
#include "sim/simulation.h"
#include "flight/flight_model.h"
#include "platform/world_files.h"
#include "raster/palette.h"
#include "raster/primitives.h"
#include "raster/title_line.h"
#include "scene/model_loader.h"
#include "sim/indicator_bars.h"
#include "sim/keyboard.h"

namespace {

using Slot = ObjectSlot SceneObject::*;

// Walks the list from the first object for ObjectCount objects.
void CallSlot(Simulation& sim, Slot slot) {
  SceneObject* object = sim.objects.ListHead.Next;
  // The count alone ends the walk, with no null test, so ObjectCount must agree with the links.
  for (int16_t i = 0; i < sim.objects.ObjectCount; ++i) {
    SceneObject* next = object->Next;  // an update may not move it, but the walk must not depend on that
    (object->*slot)(*object, sim.sceneContext);
    object = next;
  }
}

void LoadScene(Simulation& sim) {
  InitObjectList(sim.objects);
  MakeIdentity(sim.camera.ViewMatrix);
  sim.aircraft = &LoadAircraft(sim.objects, sim.modelFileName, sim.flightParameters);
  // Comes after LoadAircraft, which is handed the flight parameters this choice is made from.
  sim.sceneContext.flightModel = ChooseFlightModel(sim.flightParameters);
  LoadShadow(sim.objects, sim.modelFileName);
  std::vector<std::string> scenery = FindFiles("STAT", ".POL");
  scenery.insert(scenery.end(), sim.addedScenery.begin(), sim.addedScenery.end());
  LoadStaticObjects(sim.objects, scenery);
}

// Every object's update, then what the aircraft's flight step left to do.
void UpdateObjects(Simulation& sim) {
  CallSlot(sim, &SceneObject::Update);
  if (sim.sceneContext.flightEvents.crashed) ApplyCrashView(sim.camera);
  // Cleared once handled, so that a crash is not applied to the view again in the next frame.
  sim.sceneContext.flightEvents = FlightEvents{};
}

}  // namespace

void DrawFrame(Simulation& sim) {
  CallSlot(sim, &SceneObject::Transform);
  DrawBackdrop(sim.backdrop, sim.image, sim.camera.CameraYaw, sim.camera.CameraPitch);
  ResortObjects(sim.objects);
  CallSlot(sim, &SceneObject::Draw);
  ShowFrame(sim.image, sim.platform);
  PresentScreen(sim.platform);
}

void FlyFrame(Simulation& sim) {
  if (sim.sticks.joystickMode > 0) MapSticks(sim.sticks, sim.platform, sim.controls);
  // Runs after the sticks, so a pending reset also wipes the reading just mapped, and before the
  // keys, so an 'i' typed in this frame is first seen by the updates below.
  if (sim.flightState.resetRequest) RunResetBlock(sim.controls, sim.flightState, sim.camera);
  sim.keysThisFrame.clear();
  HandleKeys(sim.platform, {sim.controls, sim.camera, sim.flightState, sim.quit}, sim.keysThisFrame);
  UpdateCamera(sim.camera, sim.flightState);
  DrawIndicatorBars(sim.image.RenderTarget, sim.flightState, sim.camera.GroundDistance, sim.controls);
  ComposeView(sim.camera);
  // Noted before the updates, because the flight step may take the request up.
  sim.updateReset = sim.flightState.resetRequest != 0;
  UpdateObjects(sim);
  // Added as unsigned so that the count wraps, 2147483647 to -2147483648, where a signed addition
  // would overflow.
  sim.frameCounter = static_cast<int32_t>(static_cast<uint32_t>(sim.frameCounter) + 1u);
}

void StartUpUntilCalibration(Simulation& sim) {
  AllocateImageBuffer(sim.image);
  LoadBackdrops(sim.backdrop);
  PointRenderTarget(sim.image);
  SetGraphicsMode(sim.platform);
  LoadPalette(kPaletteFile, sim.platform);
  sim.sceneContext.viewMatrix = &sim.camera.ViewMatrix;
  sim.sceneContext.zoom = &sim.camera.Zoom;
  sim.sceneContext.renderTarget = sim.image.RenderTarget;
  sim.sceneContext.flightState = &sim.flightState;
  sim.sceneContext.flightParameters = &sim.flightParameters;
  sim.sceneContext.controls = &sim.controls;
}

void StartUpAfterCalibration(Simulation& sim) {
  LoadScene(sim);

  FullClear(sim.image, sim.platform);
  ComposeMountainStrip(sim.backdrop, sim.image);
  // Relies on LoadScene having made ViewMatrix the identity.
  sim.camera.EyeTranslation = sim.camera.ViewMatrix;
  sim.camera.EyeRotation = sim.camera.ViewMatrix;
  sim.flightState.positionX = sim.flightState.positionY = sim.flightState.positionZ = 0.0;
  sim.controls = ControlInputs{};
  PutText(sim.platform.screen, 5, 1, 3, kTitleLine);
  sim.frameCounter = 0;
  // Read last, so the time spent loading falls before the start tick.
  sim.startTicks = BiosTicks();
}

void StartUp(Simulation& sim) {
  StartUpUntilCalibration(sim);
  if (sim.sticks.joystickMode > 0) CalibrateSticks(sim.sticks, sim.platform);
  StartUpAfterCalibration(sim);
}
