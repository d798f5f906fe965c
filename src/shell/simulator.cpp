#include "shell/simulator.h"
#include "flight/flight_model.h"
#include "raster/palette.h"
#include "raster/primitives.h"
#include "raster/title_line.h"
#include "scene/model_loader.h"
#include "shell/frame_automation.h"
#include "shell/frame_rate.h"
#include "shell/indicator_bars.h"
#include "shell/keyboard.h"
#include "shell/output_file.h"

namespace {

using Slot = ObjectSlot SceneObject::*;

// Walks the list from the first object for ObjectCount objects.
void CallSlot(Simulator& sim, Slot slot) {
  SceneObject* object = sim.objects.ListHead.Next;
  for (int16_t i = 0; i < sim.objects.ObjectCount; ++i) {
    SceneObject* next = object->Next;  // an update may not move it, but the walk must not depend on that
    (object->*slot)(*object, sim.sceneContext);
    object = next;
  }
}

void LoadScene(Simulator& sim) {
  InitObjectList(sim.objects);
  MakeIdentity(sim.camera.ViewMatrix);
  sim.aircraft = &LoadAircraft(sim.objects, sim.commandLine.modelFileName, sim.flightParameters);
  sim.sceneContext.flightModel = ChooseFlightModel(sim.flightParameters);
  LoadShadow(sim.objects, sim.commandLine.modelFileName);
  LoadStaticObjects(sim.objects, FindFiles("STAT", ".POL"));
}

// The scene from the objects' transforms to the screen shown.
void DrawFrame(Simulator& sim) {
  CallSlot(sim, &SceneObject::Transform);
  DrawBackdrop(sim.backdrop, sim.image, sim.camera.CameraYaw, sim.camera.CameraPitch);
  ResortObjects(sim.objects);
  CallSlot(sim, &SceneObject::Draw);
  ShowFrame(sim.image, sim.platform);
  PresentScreen(sim.platform);
}

// Every object's update, then what the aircraft's flight step left to do.
void UpdateObjects(Simulator& sim) {
  CallSlot(sim, &SceneObject::Update);
  if (sim.sceneContext.flightEvents.crashed) ApplyCrashView(sim.camera);
  sim.sceneContext.flightEvents = FlightEvents{};
}

// The pilot's sticks and keys, the camera, the indicator bars drawn into
// the next frame, the view and the objects' updates; then the frame counted.
void FlyFrame(Simulator& sim) {
  if (sim.sticks.joystickMode > 0) MapSticks(sim.sticks, sim.platform, sim.controls);
  if (sim.flightState.resetRequest) RunResetBlock(sim.controls, sim.flightState, sim.camera);
  sim.keysThisFrame.clear();
  HandleKeys(sim.platform, {sim.controls, sim.camera, sim.flightState, sim.quit}, sim.keysThisFrame);
  UpdateCamera(sim.camera, sim.flightState);
  DrawIndicatorBars(sim.image.RenderTarget, sim.flightState, sim.camera.GroundDistance, sim.controls);
  ComposeView(sim.camera);
  sim.updateReset = sim.flightState.resetRequest != 0;
  UpdateObjects(sim);
  sim.frameCounter = static_cast<int32_t>(static_cast<uint32_t>(sim.frameCounter) + 1u);
}

}  // namespace

void RunStartUpUntilCalibration(Simulator& sim) {
  AllocateImageBuffer(sim.image);
  LoadBackdrops(sim.backdrop);
  PointRenderTarget(sim.image);
  SetGraphicsMode(sim.platform);
  LoadPalette("qorvan.pal", sim.platform);
  sim.sceneContext.viewMatrix = &sim.camera.ViewMatrix;
  sim.sceneContext.zoom = &sim.camera.Zoom;
  sim.sceneContext.renderTarget = sim.image.RenderTarget;
  sim.sceneContext.flightState = &sim.flightState;
  sim.sceneContext.flightParameters = &sim.flightParameters;
  sim.sceneContext.controls = &sim.controls;
}

void RunStartUpAfterCalibration(Simulator& sim) {
  LoadScene(sim);

  FullClear(sim.image, sim.platform);
  ComposeMountainStrip(sim.backdrop, sim.image);
  sim.camera.EyeTranslation = sim.camera.ViewMatrix;
  sim.camera.EyeRotation = sim.camera.ViewMatrix;
  sim.flightState.positionX = sim.flightState.positionY = sim.flightState.positionZ = 0.0;
  sim.controls = ControlInputs{};
  PutText(sim.platform.screen, 5, 1, 3, kTitleLine);
  sim.frameCounter = 0;
  sim.startTicks = BiosTicks();
  KeepNewOutputs();  // the flight begins: what it writes is worth keeping from here on
}

void RunStartUp(Simulator& sim) {
  RunStartUpUntilCalibration(sim);
  if (sim.sticks.joystickMode > 0) CalibrateSticks(sim.sticks, sim.platform);
  RunStartUpAfterCalibration(sim);
}

void RunFrame(Simulator& sim) {
  const int32_t frame = sim.frameCounter;
  DrawFrame(sim);
  AfterFrameShown(sim, frame);
  FlyFrame(sim);
  AfterFrameFlown(sim, frame);
}

std::string RunShutDown(Simulator& sim) {
  const int32_t elapsed =
      static_cast<int32_t>(static_cast<uint32_t>(BiosTicks()) - static_cast<uint32_t>(sim.startTicks));
  SetTextMode(sim.platform);
  CloseTelemetry(sim.telemetry);
  CloseRecorder(sim.recorder);
  CloseSoundFile(sim.sound.file);
  return FrameRateReport(sim.frameCounter, elapsed);
}
