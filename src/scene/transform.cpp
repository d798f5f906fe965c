#include "scene/transform.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "scene/vertex_kernels.h"

namespace {

constexpr Fixed kNearLimit = -655360;  // -10.0: anything nearer hides the whole object

// The eye-space z of the corner that reaches farthest from the eye. The
// first Slots slots of the corner list are all read, the unused ones holding
// the first corner again, so the search has no branch on the face's size to
// mispredict. A face of no corners reaches nowhere.
template <int Slots>
Fixed FarthestZ(const Vertex* xform, const Face& face) {
  if (face.VertCount < 1) return std::numeric_limits<Fixed>::max();
  Fixed farthest = xform[face.VertNums[0]].z;
  for (int k = 1; k < Slots; ++k) farthest = std::min(farthest, xform[face.VertNums[k]].z);
  return farthest;
}

// A face's farthest z in the high half, its place in the list in the low
// half: ascending keys are far faces first, equal depths in their old order.
uint64_t SortKey(Fixed farthest, int place) {
  const uint32_t ordered = static_cast<uint32_t>(farthest) ^ 0x80000000u;  // signed order as unsigned
  return uint64_t{ordered} << 32 | static_cast<uint32_t>(place);
}

int PlaceOf(uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

// Far faces first. Equal faces keep their order, and the order carries over
// to the next frame. Each key is slid into place as it is made, so a steady
// view costs one pass and moves nothing, and a slow turn moves a few faces a
// step or two. Past kShiftsPerFace shifts a face the view is turning fast,
// and one sort of the keys does the rest.
constexpr int kShiftsPerFace = 8;

template <int Slots>
void SortFacesFarToNearWith(SceneObject& object) {
  const int count = object.FaceCount;
  // Hand-built objects may come without the scratch; loaded ones have it already.
  object.FaceSortKeys.resize(static_cast<size_t>(count));
  uint64_t* keys = object.FaceSortKeys.data();
  const Vertex* xform = object.XformVertices.data();
  const int shiftLimit = kShiftsPerFace * count;
  int shifts = 0;
  int i = 0;
  for (; i < count && shifts <= shiftLimit; ++i) {
    const uint64_t key = SortKey(FarthestZ<Slots>(xform, object.Faces[i]), i);
    int j = i;
    for (; j > 0 && keys[j - 1] > key; --j) keys[j] = keys[j - 1];
    keys[j] = key;
    shifts += i - j;
  }
  if (shifts == 0) return;
  if (i < count) {
    for (; i < count; ++i) keys[i] = SortKey(FarthestZ<Slots>(xform, object.Faces[i]), i);
    std::sort(keys, keys + count);
  }

  // Key i now names the face that belongs at i. Each face is moved once,
  // round the cycles of that permutation; a key that names its own index
  // is done with.
  for (int start = 0; start < count; ++start) {
    if (PlaceOf(keys[start]) == start) continue;
    const Face held = object.Faces[start];
    int to = start;
    for (int from = PlaceOf(keys[to]); from != start; from = PlaceOf(keys[to])) {
      object.Faces[to] = object.Faces[from];
      keys[to] = static_cast<uint64_t>(to);
      to = from;
    }
    object.Faces[to] = held;
    keys[to] = static_cast<uint64_t>(to);
  }
}

void SortFacesFarToNear(SceneObject& object) {
  if (object.CornerSlots <= kQuadCorners) SortFacesFarToNearWith<kQuadCorners>(object);
  else SortFacesFarToNearWith<kMaxFaceCorners>(object);
}

}  // namespace

void TransformObject(SceneObject& object, SceneContext& context) {
  MultiplyMatrix(*context.viewMatrix, object.Placement, object.XformMatrix);
  // A copy the vertex stores cannot alias, so it stays in registers.
  const Matrix xform = object.XformMatrix;
  // The depth key comes first, so hidden objects keep their place in the list too.
  TransformVertex(xform, object.Vertices[0], object.DepthVertex);
  object.Hidden = 0;

  const int projected = object.ProjectedCount;
  if (TransformUntilNear(xform, object.Vertices.data(), object.XformVertices.data(), projected, kNearLimit) <
      projected) {
    object.Hidden = 1;
    return;
  }

  SortFacesFarToNear(object);

  const Fixed lens = TruncToInt32(*context.zoom * 160.0 * 65536.0 + 0.5);
  if (ProjectUntilOffScreen(object.XformVertices.data(), lens, object.ProjectVertices.data(),
                            object.ScreenVertices.data(), projected) < projected) {
    object.Hidden = 1;
    return;
  }

  if (object.VertexCount > projected) {
    TransformVertices(xform, object.Vertices.data() + projected, object.XformVertices.data() + projected,
                      object.VertexCount - projected);
  }
}
