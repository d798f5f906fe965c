/*
 * Makes the polygon lists that the benchmarks fill: three from seeded random numbers and one by
 * projecting the trainer model from many random views. The generated sets draw shapes within
 * chosen bounds, and two of them discard unsuitable shapes and draw again until the count is
 * reached. The aircraft set runs the program's own camera and transform steps, then lets
 * FrontFaces pick the faces turned to the eye. FrontFaces depends on screen vertices that are
 * already up to date.
 */
#include "polygon_sets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>

#include "flight/flight_records.h"
#include "scene/model_loader.h"
#include "scene/transform.h"
#include "sim/camera.h"

namespace {

// mt19937's sequence is fixed by the language, unlike its distributions:
// ranges are cut from the raw output so every library gives the same sets.
struct SeededRandom {
  std::mt19937 engine;
  explicit SeededRandom(uint32_t seed) : engine(seed) {}
  // Both ends can come up: Between(3, 20) takes the raw value modulo 18, giving 0 to 17, and adds
  // 3. low must not exceed high.
  int Between(int low, int high) { return low + static_cast<int>(engine() % static_cast<uint32_t>(high - low + 1)); }
  // The divisor is 2 to the power 32, one more than the engine's largest value, so the result
  // stays below 1.
  double Unit() { return static_cast<double>(engine()) / 4294967296.0; }
};

// Shoelace sum, whose sign tells the winding. With y growing downwards, (0,0), (4,0), (4,3) runs
// clockwise and gives 0 + 12 + 0 = 12, twice the area of 6. The opposite order gives -12.
int64_t TwiceArea(const Polygon& p) {
  int64_t sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const ScreenPoint& a = p[i];
    const ScreenPoint& b = p[(i + 1) % p.size()];
    sum += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
  }
  return sum;
}

// Rounded corners can bend a boundary inwards; such lists are outside the
// filler's design, so the generated sets keep only convex ones.
bool Convex(const Polygon& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const ScreenPoint& a = p[i];
    const ScreenPoint& b = p[(i + 1) % p.size()];
    const ScreenPoint& c = p[(i + 2) % p.size()];
    // Cross product of two edges that follow each other; its sign is the direction of the turn at
    // b.
    const int64_t turn = int64_t{b.x - a.x} * (c.y - b.y) - int64_t{b.y - a.y} * (c.x - b.x);
    // Corners in a straight line and repeated points turn by zero and have no say in the
    // direction.
    if (turn == 0) continue;
    if (sign != 0 && (turn > 0) != (sign > 0)) return false;
    sign = turn > 0 ? 1 : -1;
  }
  // Still zero when no corner turned at all, so a polygon collapsed to a line or a point is
  // refused.
  return sign != 0;
}

ScreenPoint Point(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Corners at sorted angles round a centre make a convex polygon.
Polygon RoundPolygon(SeededRandom& random, int cx, int cy, double radius, int corners) {
  std::vector<double> angles(corners);
  for (double& a : angles) a = random.Unit() * 2.0 * std::numbers::pi;
  // Unsorted angles would let the outline cross itself.
  std::sort(angles.begin(), angles.end());
  Polygon polygon;
  for (double a : angles) {
    polygon.push_back(Point(cx + TruncToInt32(std::round(radius * std::cos(a))),
                            cy + TruncToInt32(std::round(radius * std::sin(a)))));
  }
  return polygon;
}

}  // namespace

PolygonSet SmallTriangles() {
  PolygonSet set{"small", {}};
  SeededRandom random(1);
  while (set.polygons.size() < 20000) {
    const int size = random.Between(3, 20);
    // Leaves room for the whole box of the chosen size, so no corner lies beyond Right; one may
    // lie on Right itself, the first column outside the window.
    const int x = random.Between(ClipWindow.Left, ClipWindow.Right - size);
    const int y = random.Between(ClipWindow.Top, ClipWindow.Bottom - size);
    Polygon triangle;
    for (int k = 0; k < 3; ++k) triangle.push_back(Point(x + random.Between(0, size), y + random.Between(0, size)));
    // Only triangles without area are dropped and drawn again; both windings are kept.
    if (TwiceArea(triangle) != 0) set.polygons.push_back(triangle);
  }
  return set;
}

PolygonSet MediumPolygons() {
  PolygonSet set{"medium", {}};
  SeededRandom random(2);
  while (set.polygons.size() < 2000) {
    const Polygon polygon = RoundPolygon(random, random.Between(40, 290), random.Between(30, 180),
                                         20.0 + 10.0 * random.Unit(), random.Between(3, 8));
    if (Convex(polygon)) set.polygons.push_back(polygon);
  }
  return set;
}

PolygonSet WindowQuads() {
  PolygonSet set{"window", {}};
  SeededRandom random(3);
  const int left = ClipWindow.Left, top = ClipWindow.Top, right = ClipWindow.Right, bottom = ClipWindow.Bottom;
  for (int i = 0; i < 200; ++i) {
    // Each coordinate moves on its own by up to 16 pixels inwards or outwards, so the quads nearly
    // cover the window and parts of many need clipping.
    const auto jitter = [&] { return random.Between(-16, 16); };
    set.polygons.push_back({Point(left + jitter(), top + jitter()), Point(right + jitter(), top + jitter()),
                            Point(right + jitter(), bottom + jitter()), Point(left + jitter(), bottom + jitter())});
  }
  return set;
}

PolygonSet AircraftFaces(const std::string& dataDir) {
  PolygonSet set{"aircraft", {}};
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(dataDir);  // the flight-model file is found beside the model
  ObjectList list;
  InitObjectList(list);
  FlightParameters parameters;
  SceneObject& trainer = LoadAircraft(list, "TRAINER.POL", parameters);
  // The current folder belongs to the whole process, so it is put back once the model is loaded.
  std::filesystem::current_path(started);

  SeededRandom random(4);
  Camera camera;
  FlightState flight;
  SceneContext context;
  // The context points into the camera, so each pass sees the newly composed view without setting
  // these again.
  context.viewMatrix = &camera.ViewMatrix;
  context.zoom = &camera.Zoom;
  for (int view = 0; view < 600; ++view) {
    const double heading = random.Unit() * 2.0 * std::numbers::pi;
    const double ground = 150.0 + 1500.0 * random.Unit();
    // Places the trainer on a circle round the origin, 150 to 1650 units out; a heading of 0 gives
    // x = 0 and z = -ground.
    flight.positionX = ground * std::sin(heading);
    flight.positionY = 20.0 + 400.0 * random.Unit();
    flight.positionZ = -ground * std::cos(heading);

    // Both matrices restart from identity, so nothing in them carries over from the previous view.
    MakeIdentity(camera.EyeTranslation);
    MakeIdentity(camera.EyeRotation);
    UpdateCamera(camera, flight);
    ComposeView(camera);

    MakeIdentity(trainer.Placement);
    SetRotation(trainer.Placement, static_cast<Angle>(random.Between(0, 3599)),
                static_cast<Angle>(random.Between(0, 3599)), static_cast<Angle>(random.Between(0, 3599)));
    // The trainer stands at the position the camera was just given, cut to whole units: 123.9
    // becomes 123.
    trainer.Placement[3] = FixedFromInt(TruncToInt32(flight.positionX));
    trainer.Placement[7] = FixedFromInt(TruncToInt32(flight.positionY));
    trainer.Placement[11] = FixedFromInt(TruncToInt32(flight.positionZ));
    // Has to come after ComposeView, whose matrix it reads through the context, and before
    // FrontFaces, which reads the screen vertices.
    TransformObject(trainer, context);
    for (Polygon& face : FrontFaces(trainer)) set.polygons.push_back(std::move(face));
  }
  return set;
}

// Returns the visible faces in the order of object.Faces, with their corners unclipped. A hidden
// object gives an empty list.
std::vector<Polygon> FrontFaces(const SceneObject& object) {
  std::vector<Polygon> faces;
  if (object.Hidden) return faces;
  for (int f = 0; f < object.FaceCount; ++f) {
    const Face& face = object.Faces[f];
    // Fewer than three corners enclose no area.
    if (face.VertCount < 3) continue;
    Polygon polygon;
    for (int k = 0; k < face.VertCount; ++k) polygon.push_back(object.ScreenVertices[face.VertNums[k]]);
    // The strict comparison also drops faces seen edge-on, whose area is zero.
    if (TwiceArea(polygon) > 0) faces.push_back(polygon);  // clockwise on the screen: it looks at the eye
  }
  return faces;
}
