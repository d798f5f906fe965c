// The drawable object: a flat-shaded polygon model, its placement, the
// per-frame work arrays that carry it to the screen, and three slots
// through which the frame loop asks it to transform, draw and update itself.
// It depends only on geometry and the flight models' records; the
// aircraft's Update slot (aircraft_update.h) hands the frame to its model.
#pragma once

#include <cstdint>
#include <vector>

#include "flight/flight_model.h"
#include "flight/flight_records.h"
#include "geometry/matrix.h"
#include "geometry/screen_point.h"

struct SceneObject;

// What the slots may read and write besides their own object.
struct SceneContext {
  Matrix* viewMatrix = nullptr;     // world-to-eye, made by the camera
  const double* zoom = nullptr;     // the lens, -5.0 .. -1.0
  uint8_t* renderTarget = nullptr;  // drawing origin of the image buffer
  FlightState* flightState = nullptr;
  const FlightParameters* flightParameters = nullptr;
  const ControlInputs* controls = nullptr;
  FlightModelStep flightModel = nullptr;  // the aircraft's
  FlightEvents flightEvents;              // what the frame's flight step left to the shell
};

using ObjectSlot = void (*)(SceneObject& object, SceneContext& context);

constexpr int kMaxFaceCorners = 8;  // the point buffer of the face drawing
constexpr int kQuadCorners = 4;     // nearly every face's

// The slots of VertNums past VertCount hold the first corner again, so that
// a search over every slot meets the face's own corners only.
struct Face {
  int16_t VertNums[kMaxFaceCorners] = {};  // corner indices into the vertex arrays
  int16_t VertCount = 0;
  int16_t Colour = 0;
};

// Fills the unused corner slots of a face whose corners are all listed.
inline void RepeatFirstCorner(Face& face) {
  for (int k = face.VertCount < 1 ? 1 : face.VertCount; k < kMaxFaceCorners; ++k) face.VertNums[k] = face.VertNums[0];
}

// The list's sentinels are SceneObjects too; only their links and key are used.
struct SceneObject {
  SceneObject* Next = nullptr;
  SceneObject* Prev = nullptr;
  Vertex DepthVertex{};  // z is the depth key
  Fixed StartPosition[3] = {};
  ObjectSlot Draw = nullptr;
  ObjectSlot Transform = nullptr;
  ObjectSlot Update = nullptr;
  Matrix Placement{};
  Matrix XformMatrix{};
  Angle StepAngles[3] = {};
  int16_t VertexCount = 0;
  int16_t Hidden = 0;
  int16_t ProjectedCount = 0;
  std::vector<Vertex> Vertices;
  std::vector<Vertex> XformVertices;
  std::vector<Vertex> ProjectVertices;
  std::vector<ScreenPoint> ScreenVertices;
  int16_t FaceCount = 0;
  std::vector<Face> Faces;
  std::vector<uint64_t> FaceSortKeys;  // the face sort's scratch, one per face: farthest z above, place below
  // The corner slots of each face the face sort reads: kQuadCorners when no
  // face has more corners, so that the slots past a quad's are left unread.
  int16_t CornerSlots = kMaxFaceCorners;
};
