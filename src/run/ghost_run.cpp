#include "run/ghost_run.h"

#include <memory>

#include "platform/headless/headless_backend.h"
#include "run/run.h"
#include "run/run_loop.h"
#include "run/stick_setup.h"
#include "scene/object_list.h"

namespace {

constexpr int16_t kPaintFirst = 16;  // the aircraft paints: eight hues of six shades
constexpr int16_t kShades = 6;

// The ghost's aircraft as an object of the pilot's scene: the ghost's own
// model, repainted, standing wherever it is put.
SceneObject& AddGhostAircraft(Simulation& pilot, const SceneObject& ghostAircraft) {
  auto object = std::make_unique<SceneObject>(ghostAircraft);
  object->Next = object->Prev = nullptr;
  object->Update = StaticUpdate;
  for (Face& face : object->Faces) face.Colour = GhostColour(face.Colour);
  SceneObject& added = *object;
  pilot.objects.Owned.push_back(std::move(object));
  InsertObject(pilot.objects, added);
  return added;
}

// The ghost's run, flying the replay given, beside the pilot's (run.ghost).
bool MakeGhost(Run& run, Replay replay, std::string& error) {
  auto ghost = std::make_unique<Run>();
  ghost->commandLine.replayFile = run.commandLine.ghostFile;
  ghost->replay = std::move(replay);
  ghost->replay.nextCalibrationReading = 0;
  ghost->replaying = true;
  OpenHeadlessBackend(ghost->sim.platform);
  ghost->backend = Backend::kHeadless;
  ghost->sim.modelFileName = run.sim.modelFileName;
  // A flight recorded with sticks replays their readings, through the default
  // wiring since a replay does not say which sticks flew it; one without
  // readings flew from the keyboard.
  ghost->sim.sticks.joystickMode = ghost->replay.HasPortReadings() ? CommandLine{}.joystickMode : 0;
  if (!SetUpSticks(*ghost, error)) return false;
  run.ghost = std::move(ghost);
  return true;
}

// The pilot's flight was just flown again up to an earlier frame, in a fresh
// simulation (a rewind): the ghost is flown again from its start to the
// same frame, and its aircraft put into the fresh scene.
void FollowRewind(Run& run) {
  Replay replay = std::move(run.ghost->replay);
  run.ghost.reset();
  run.ghostAircraft = nullptr;
  std::string error;
  if (!MakeGhost(run, std::move(replay), error)) FatalExit("rcsim: " + error + "\n");
  Run& ghost = *run.ghost;
  RunStartUp(ghost);
  run.ghostAircraft = &AddGhostAircraft(run.sim, *ghost.sim.aircraft);
  // Once the pilot's frame k is flown the ghost has flown k + 1 frames: as many as the pilot's counter.
  for (int32_t flown = 0; flown < run.sim.frameCounter && !ghost.sim.quit; ++flown) RunFrame(ghost);
  run.ghostAircraft->Placement = ghost.sim.aircraft->Placement;
}

}  // namespace

int16_t GhostColour(int16_t colour) {
  const int16_t shade = static_cast<int16_t>((colour >= kPaintFirst ? colour - kPaintFirst : colour) % kShades);
  return static_cast<int16_t>(kGhostHue + shade);
}

bool OpenGhost(Run& run, std::string& error) {
  const std::string& file = run.commandLine.ghostFile;
  if (file.empty()) return true;
  Replay replay;
  if (!LoadReplay(file, replay, error)) return false;
  return MakeGhost(run, std::move(replay), error);
}

void FlyGhostFrame(Run& run) {
  if (!run.ghost) return;
  if (run.rewindFrames > 0) {
    FollowRewind(run);
    return;
  }
  Run& ghost = *run.ghost;
  if (!run.ghostAircraft) {
    RunStartUp(ghost);
    run.ghostAircraft = &AddGhostAircraft(run.sim, *ghost.sim.aircraft);
  }
  if (ghost.sim.quit) return;  // its flight is over: it stays where it ended
  RunFrame(ghost);
  run.ghostAircraft->Placement = ghost.sim.aircraft->Placement;
}
