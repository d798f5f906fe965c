// The far-to-near face order against the plain bubble sort it stands for:
// swap neighbours while the first reaches farther back than the second,
// until a pass swaps nothing. Random faces over few depths, so that ties
// are everywhere, flown for several frames so the order carries over.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "scene/transform.h"

namespace {

Fixed ReferenceFarthestZ(const std::vector<Vertex>& eye, const Face& face) {
  Fixed farthest = std::numeric_limits<Fixed>::max();
  for (int k = 0; k < face.VertCount; ++k) farthest = std::min(farthest, eye[face.VertNums[k]].z);
  return farthest;
}

void ReferenceBubbleSort(const std::vector<Vertex>& eye, std::vector<Face>& faces) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 0; i + 1 < faces.size(); ++i) {
      if (ReferenceFarthestZ(eye, faces[i]) > ReferenceFarthestZ(eye, faces[i + 1])) {
        std::swap(faces[i], faces[i + 1]);
        swapped = true;
      }
    }
  }
}

// Faces are told apart by colour and corners; the whole record must move.
void ExpectSameFaces(const std::vector<Face>& expected, const std::vector<Face>& actual, int frame) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(frame) + ", face " + std::to_string(i));
    ASSERT_EQ(expected[i].Colour, actual[i].Colour);
    ASSERT_EQ(expected[i].VertCount, actual[i].VertCount);
    for (int k = 0; k < kMaxFaceCorners; ++k) ASSERT_EQ(expected[i].VertNums[k], actual[i].VertNums[k]);
  }
}

struct SortCase {
  int faces;
  int vertices;
  int depths;         // distinct z values the vertices take
  int movedPerFrame;  // vertices given a new depth between frames; all of them when it is the vertex count
  int cornerSlots = kMaxFaceCorners;  // at most this many corners a face, as the loader tells the sort
};

class FaceSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(FaceSort, MatchesTheBubbleSortFrameAfterFrame) {
  const SortCase c = GetParam();
  std::mt19937 engine(static_cast<uint32_t>(c.faces * 7919 + c.depths));
  // Depths from the far end of the number range to just beyond the near limit.
  std::vector<Fixed> depths = {std::numeric_limits<Fixed>::min(), -655361};
  while (static_cast<int>(depths.size()) < c.depths)
    depths.push_back(-655361 - static_cast<Fixed>(engine() % 50000000));
  auto depth = [&] { return depths[engine() % depths.size()]; };

  Matrix view;
  MakeIdentity(view);
  double zoom = -2.0;
  SceneContext context;
  context.viewMatrix = &view;
  context.zoom = &zoom;
  SceneObject object;
  MakeIdentity(object.Placement);
  object.VertexCount = object.ProjectedCount = static_cast<int16_t>(c.vertices);
  object.Vertices.resize(c.vertices);
  object.XformVertices.resize(c.vertices);
  object.ProjectVertices.resize(c.vertices);
  object.ScreenVertices.resize(c.vertices);
  for (Vertex& v : object.Vertices) v.z = depth();
  for (int f = 0; f < c.faces; ++f) {
    Face face;
    face.Colour = static_cast<int16_t>(f);
    face.VertCount = static_cast<int16_t>(engine() % (c.cornerSlots + 1));  // now and then no corner at all
    for (int k = 0; k < face.VertCount; ++k) face.VertNums[k] = static_cast<int16_t>(engine() % c.vertices);
    RepeatFirstCorner(face);
    object.Faces.push_back(face);
  }
  object.FaceCount = static_cast<int16_t>(c.faces);
  object.CornerSlots = static_cast<int16_t>(c.cornerSlots);
  object.FaceSortKeys.resize(c.faces);

  std::vector<Face> expected = object.Faces;
  for (int frame = 0; frame < 6; ++frame) {
    TransformObject(object, context);
    ReferenceBubbleSort(object.XformVertices, expected);
    ExpectSameFaces(expected, object.Faces, frame);
    if (HasFatalFailure()) return;
    for (int i = 0; i < c.movedPerFrame; ++i) object.Vertices[engine() % c.vertices].z = depth();
  }
}

INSTANTIATE_TEST_SUITE_P(TiesEverywhere, FaceSort,
                         ::testing::Values(SortCase{1, 3, 2, 3}, SortCase{2, 2, 2, 2}, SortCase{17, 6, 3, 6},
                                           SortCase{40, 30, 4, 1}, SortCase{200, 120, 5, 120},
                                           SortCase{300, 300, 40, 3}, SortCase{1000, 600, 300, 600},
                                           SortCase{17, 6, 3, 6, kQuadCorners},
                                           SortCase{300, 300, 40, 3, kQuadCorners}));

}  // namespace
