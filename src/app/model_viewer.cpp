#include "app/model_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "raster/primitives.h"
#include "run/frame_automation.h"
#include "run/run.h"
#include "scene/model_loader.h"
#include "sim/keyboard.h"

namespace {

constexpr double kFullTurn = 3600.0;    // tenths of a degree
constexpr double kTurnPerFrame = 10.0;  // a slow turn in the window: a whole one in 12 s at 30 frames a second
constexpr double kKeyTurn = 50.0;       // one arrow key press
constexpr double kStartTilt = 200.0;    // seen a little from above
constexpr double kMaxTilt = 850.0;
constexpr double kZoomStep = 1.15;
constexpr double kLens = 320.0;        // pixels per unit of offset per unit of distance, at the starting zoom
constexpr double kNearLimit = 10.0;    // the renderer hides anything nearer to the eye
constexpr double kMaxDepth = 32000.0;  // eye-space depth, within the Fixed range with room to spare
constexpr char kSpace = ' ';

struct Turntable {
  Vertex middle;          // the point the model turns about: its bounding box's middle
  double nearest = 0.0;   // the nearest distance at which the renderer still shows all of it
  double farthest = 0.0;  // the farthest the zoom goes
  double distance = 0.0;  // from the eye to the middle
  double yaw = 0.0;
  double tilt = kStartTilt;
  double turnPerFrame = kTurnPerFrame;
  bool turning = true;
};

bool IsSceneryName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return path.compare(slash == std::string::npos ? 0 : slash + 1, 4, "STAT") == 0;
}

// The largest model the turntable shows at its own size: seen whole from
// kFitFactor times its radius, its far side still lies inside the Fixed
// range of eye-space depth.
constexpr double kMaxShownRadius = 6000.0;
// The picture's half height, less a margin: the shorter way to fit.
constexpr double kHalfPicture = 90.0;

// A larger model is shrunk by a power of two for the turntable: the picture
// of a model is the same at any size, seen from as many times its radius.
void ShrinkToShowableSize(SceneObject& model, double radius) {
  int32_t shrink = 1;
  while (radius / shrink > kMaxShownRadius) shrink *= 2;
  if (shrink == 1) return;
  for (Vertex& v : model.Vertices) {
    v.x /= shrink;
    v.y /= shrink;
    v.z /= shrink;
  }
}

// The middle of the model's bounding box and the farthest vertex from it.
void MeasureModel(const SceneObject& model, Vertex& middle, double& radius) {
  Fixed low[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, high[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
  for (const Vertex& v : model.Vertices) {
    const Fixed xyz[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], xyz[a]);
      high[a] = std::max(high[a], xyz[a]);
    }
  }
  auto half = [&](int a) { return static_cast<Fixed>((int64_t{low[a]} + high[a]) / 2); };
  middle = Vertex{half(0), half(1), half(2)};
  radius = 0.0;
  for (const Vertex& v : model.Vertices) {
    radius = std::max(
        radius, std::hypot(FixedToDouble(v.x) - FixedToDouble(middle.x), FixedToDouble(v.y) - FixedToDouble(middle.y),
                           FixedToDouble(v.z) - FixedToDouble(middle.z)));
  }
}

// Where to stand. Nearer than nearest, a vertex projected further off the
// centre than half its distance hides the whole model, so the eye keeps
// back until the farthest vertex from the middle (radius r) stays inside:
// (D - r)^2 >= 2 x lens x r. The turntable starts where the whole sphere of
// radius r fits in the picture, D >= r x sqrt(1 + (lens / half picture)^2),
// and zooms out no farther than the Fixed range of depth allows.
Turntable SetUpTurntable(SceneObject& model, int64_t frames) {
  Turntable table;
  double radius = 0.0;
  MeasureModel(model, table.middle, radius);
  ShrinkToShowableSize(model, radius);
  MeasureModel(model, table.middle, radius);
  table.nearest = radius + std::max(kNearLimit, std::sqrt(2.0 * kLens * radius)) + 1.0;
  const double fits = radius * std::sqrt(1.0 + (kLens / kHalfPicture) * (kLens / kHalfPicture));
  table.distance = std::max(table.nearest * kZoomStep, fits);
  table.farthest = std::max(table.distance, std::min(table.nearest * 20.0, kMaxDepth - radius));
  if (frames > 0) table.turnPerFrame = kFullTurn / static_cast<double>(frames);
  return table;
}

// Placement := tilt x turn, moved so that the middle lies straight ahead.
void PlaceModel(SceneObject& model, const Turntable& table) {
  Matrix& placement = model.Placement;
  placement = Matrix{};
  placement.at(0, 0) = placement.at(1, 1) = placement.at(2, 2) = placement.at(3, 3) = kFixedOne;
  RotateY(placement, static_cast<Angle>(table.yaw));
  RotateX(placement, static_cast<Angle>(table.tilt));
  Vertex turnedMiddle;
  TransformVertex(placement, table.middle, turnedMiddle);
  placement.at(0, 3) = FixedNeg(turnedMiddle.x);
  placement.at(1, 3) = FixedNeg(turnedMiddle.y);
  placement.at(2, 3) = FixedSub(DoubleToFixed(-table.distance), turnedMiddle.z);
}

void HandleViewerKeys(Simulation& sim, Turntable& table) {
  while (KeyWaiting(sim.platform)) {
    const uint8_t code = ReadKey(sim.platform);
    if (code == kKeyEsc) sim.quit = true;
    if (code == kKeyPlus) table.distance = std::max(table.nearest, table.distance / kZoomStep);
    if (code == kKeyMinus) table.distance = std::min(table.farthest, table.distance * kZoomStep);
    if (code == kSpace) table.turning = !table.turning;
    if (code != kKeyExtended || !KeyWaiting(sim.platform)) continue;
    const uint8_t scan = ReadKey(sim.platform);
    const double yaw = scan == kScanLeft ? -kKeyTurn : scan == kScanRight ? kKeyTurn : 0.0;
    const double tilt = scan == kScanUp ? -kKeyTurn : scan == kScanDown ? kKeyTurn : 0.0;
    if (yaw == 0.0 && tilt == 0.0) continue;
    table.turning = false;  // the viewer's hands take over from the turntable
    table.yaw += yaw;
    table.tilt = std::clamp(table.tilt + tilt, -kMaxTilt, kMaxTilt);
  }
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The model's whole name, and as much of the keys' reminder as the title
// line's 40 columns leave room for.
std::string ViewerTitle(const std::string& name) {
  constexpr size_t kColumns = 40;
  for (const char* keys : {": arrows +/- space Esc", ": Esc quits"}) {
    if (name.size() + std::char_traits<char>::length(keys) <= kColumns) return name + keys;
  }
  return name;
}

}  // namespace

int RunModelViewer(Run& run) {
  Simulation& sim = run.sim;
  const CommandLine& cl = run.commandLine;
  StartUpUntilCalibration(sim);  // the image buffer, the backdrop, the display, the palette, the scene context
  InitObjectList(sim.objects);
  MakeIdentity(sim.camera.ViewMatrix);  // the eye at the origin, looking along -z
  SceneObject& model = IsSceneryName(cl.viewModel) ? LoadStaticObject(sim.objects, cl.viewModel)
                                                   : LoadAircraft(sim.objects, cl.viewModel, sim.flightParameters);
  Turntable table = SetUpTurntable(model, cl.frames);

  FullClear(sim.image, sim.platform);
  ComposeMountainStrip(sim.backdrop, sim.image);
  PutText(sim.platform.screen, 1, 1, 3, ViewerTitle(BaseName(cl.viewModel)).c_str());

  for (int32_t frame = 0; !sim.quit; ++frame) {
    PlaceModel(model, table);
    model.Transform(model, sim.sceneContext);
    DrawBackdrop(sim.backdrop, sim.image, 0.0, 0.0);
    ResortObjects(sim.objects);
    model.Draw(model, sim.sceneContext);
    ShowFrame(sim.image, sim.platform);
    PresentScreen(sim.platform);
    AfterFrameShown(run, frame);
    HandleViewerKeys(sim, table);
    if (table.turning) table.yaw += table.turnPerFrame;
    table.yaw = std::fmod(table.yaw, kFullTurn);
    if (cl.frames >= 0 && frame + 1 >= cl.frames) sim.quit = true;
  }
  SetTextMode(sim.platform);
  return 0;
}
