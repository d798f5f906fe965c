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

}  // namespace

int16_t GhostColour(int16_t colour) {
  const int16_t shade = static_cast<int16_t>((colour >= kPaintFirst ? colour - kPaintFirst : colour) % kShades);
  return static_cast<int16_t>(kGhostHue + shade);
}

bool OpenGhost(Run& run, std::string& error) {
  const std::string& file = run.commandLine.ghostFile;
  if (file.empty()) return true;
  auto ghost = std::make_unique<Run>();
  ghost->commandLine.replayFile = file;
  if (!LoadReplay(file, ghost->replay, error)) return false;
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

void FlyGhostFrame(Run& run) {
  if (!run.ghost) return;
  Run& ghost = *run.ghost;
  if (!run.ghostAircraft) {
    RunStartUp(ghost);
    run.ghostAircraft = &AddGhostAircraft(run.sim, *ghost.sim.aircraft);
  }
  if (ghost.sim.quit) return;  // its flight is over: it stays where it ended
  RunFrame(ghost);
  run.ghostAircraft->Placement = ghost.sim.aircraft->Placement;
}
