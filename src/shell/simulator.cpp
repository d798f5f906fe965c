#include <cstdio>

#include "platform/png_file.h"
#include "raster/palette.h"
#include "raster/primitives.h"
#include "scene/model_loader.h"
#include "shell/frame_rate.h"
#include "shell/indicator_bars.h"
#include "shell/keyboard.h"
#include "shell/simulator.h"

const char* const kTitleLine = "Vellmar's RC Simulator Version 1.1";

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

void DumpFrame(Simulator& sim) {
  const std::string& dir = sim.commandLine.dumpDir;
  if (dir.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", sim.frameCounter);
  std::string error;
  if (!WriteIndexedPng(dir + name, sim.platform.screen, kScreenWidth, kScreenHeight, sim.platform.colourRegisters,
                       error)) {
    FatalExit(error + "\n");
  }
}

void FeedReplayKeys(Simulator& sim) {
  if (!sim.replaying) return;
  auto found = sim.replay.keys.find(sim.frameCounter);
  if (found == sim.replay.keys.end()) return;
  for (uint8_t code : found->second) sim.platform.consoleInput.push_back(code);
}

void LoadScene(Simulator& sim) {
  InitObjectList(sim.objects);
  ResetViewMatrix(sim.camera.ViewMatrix);
  sim.aircraft = &LoadAircraft(sim.objects, sim.commandLine.modelFileName, sim.flightParameters);
  LoadShadow(sim.objects, sim.commandLine.modelFileName);
  LoadStaticObjects(sim.objects, FindFiles("STAT", ".POL"));
}

}  // namespace

void RunStartUpUntilCalibration(Simulator& sim) {
  AllocateImageBuffer(sim.image);
  LoadBackdrops(sim.backdrop);
  PointRenderTarget(sim.image);
  SetGraphicsMode(sim.platform);
  LoadPalette("qorvan.pal", sim.platform);
}

void RunStartUpAfterCalibration(Simulator& sim) {
  sim.sceneContext.ViewMatrix = &sim.camera.ViewMatrix;
  sim.sceneContext.Zoom = &sim.camera.Zoom;
  sim.sceneContext.RenderTarget = sim.image.RenderTarget;
  sim.sceneContext.flightState = &sim.flightState;
  sim.sceneContext.flightParameters = &sim.flightParameters;
  sim.sceneContext.controls = &sim.controls;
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
}

void RunStartUp(Simulator& sim) {
  RunStartUpUntilCalibration(sim);
  if (sim.sticks.JoystickMode > 0) {
    sim.calibrating = true;
    CalibrateSticks(sim.sticks, sim.platform);
    sim.calibrating = false;
  }
  RunStartUpAfterCalibration(sim);
}

void RunFrame(Simulator& sim) {
  CallSlot(sim, &SceneObject::Transform);                                         // 1
  DrawBackdrop(sim.backdrop, sim.image, sim.camera.CameraYaw, sim.camera.CameraPitch);  // 2
  ResortObjects(sim.objects);                                                     // 3
  CallSlot(sim, &SceneObject::Draw);                                              // 4
  ShowFrame(sim.image, sim.platform);                                             // 5
  PresentScreen(sim.platform);
  DumpFrame(sim);
  if (sim.sticks.JoystickMode > 0) MapSticks(sim.sticks, sim.platform, sim.controls);  // 6
  if (sim.flightState.resetRequest) RunResetBlock(sim.controls, sim.flightState, sim.camera);  // 7
  FeedReplayKeys(sim);                                                            // 8
  sim.keysThisFrame.clear();
  HandleKeys(sim.platform, {sim.controls, sim.camera, sim.flightState, sim.quit}, sim.keysThisFrame);
  if (sim.commandLine.frames >= 0 && sim.frameCounter + 1 >= sim.commandLine.frames && !sim.quit) {
    sim.quit = true;
    sim.keysThisFrame.push_back(kKeyEsc);  // so that the recording ends where this run ended
  }
  RecordKeys(sim.recorder, sim.frameCounter, sim.keysThisFrame);
  UpdateCamera(sim.camera, sim.flightState);                                      // 9
  DrawIndicatorBars(sim.image.RenderTarget, sim.flightState, sim.camera.GroundDistance, sim.controls);  // 10
  ComposeView(sim.camera);                                                        // 11
  CallSlot(sim, &SceneObject::Update);                                            // 12
  WriteTelemetryRow(sim.telemetry, sim.frameCounter, sim.controls, sim.flightState, sim.camera, sim.aircraft);
  sim.frameCounter = static_cast<int32_t>(static_cast<uint32_t>(sim.frameCounter) + 1u);  // 13
}

std::string RunShutDown(Simulator& sim) {
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(BiosTicks()) - static_cast<uint32_t>(sim.startTicks));
  SetTextMode(sim.platform);
  CloseTelemetry(sim.telemetry);
  CloseRecorder(sim.recorder);
  return FrameRateReport(sim.frameCounter, elapsed);
}
