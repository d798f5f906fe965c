#include "scene/draw_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kWidth = 320;

// An object whose screen positions are set by hand, drawn into a frame.
struct DrawScene {
  std::vector<uint8_t> frame = std::vector<uint8_t>(65000, 0);
  SceneContext context;
  SceneObject object;

  explicit DrawScene(std::initializer_list<ScreenPoint> points) {
    context.renderTarget = frame.data();
    object.ScreenVertices = points;
    object.VertexCount = object.ProjectedCount = static_cast<int16_t>(points.size());
  }

  void AddFace(std::initializer_list<int16_t> corners, int16_t colour) {
    Face face;
    for (int16_t corner : corners) face.VertNums[face.VertCount++] = corner;
    face.Colour = colour;
    object.Faces.push_back(face);
    object.FaceCount = static_cast<int16_t>(object.Faces.size());
  }

  void Draw() { DrawObject(object, context); }
  uint8_t Pixel(int x, int y) const { return frame[y * kWidth + x]; }
  bool Untouched() const {
    for (uint8_t byte : frame) {
      if (byte != 0) return false;
    }
    return true;
  }
};

// Screen corners (20,20), (30,20), (20,30): the right-angled triangle of the
// back-face examples, moved into the clip window.
TEST(DrawObject, FillsClockwiseFacesOnly) {
  DrawScene clockwise({{20, 20}, {30, 20}, {20, 30}});
  clockwise.AddFace({0, 1, 2}, 9);  // turn +100
  clockwise.Draw();
  EXPECT_EQ(clockwise.Pixel(22, 22), 9);
  EXPECT_EQ(clockwise.Pixel(28, 28), 0);

  DrawScene anticlockwise({{20, 20}, {30, 20}, {20, 30}});
  anticlockwise.AddFace({0, 2, 1}, 9);  // turn -100
  anticlockwise.Draw();
  EXPECT_TRUE(anticlockwise.Untouched());
}

TEST(DrawObject, EdgeOnAndDegenerateFacesAreNotDrawn) {
  DrawScene scene({{20, 20}, {30, 25}, {40, 30}, {60, 60}, {30, 20}, {40, 20}, {40, 40}, {20, 40}});
  scene.AddFace({0, 1, 2}, 9);  // on one line: turn 0
  scene.AddFace({3}, 9);
  scene.AddFace({0, 3}, 9);
  // A square whose first corner sits on the middle of its top edge: first,
  // second and last corners on one line, so it is left out despite its area.
  scene.AddFace({4, 5, 6, 7, 0}, 9);
  scene.Draw();
  EXPECT_TRUE(scene.Untouched());
}

TEST(DrawObject, OnlyTheFirstSecondAndLastCornersDecide) {
  // The first three corners lie on one line; first, second and last turn clockwise.
  DrawScene scene({{20, 20}, {30, 20}, {40, 20}, {20, 40}});
  scene.AddFace({0, 1, 2, 3}, 4);
  scene.Draw();
  EXPECT_EQ(scene.Pixel(22, 22), 4);
}

TEST(DrawObject, ScreenDifferencesWrapToSixteenBits) {
  // Exactly, dx1 = 60000 and the face turns clockwise; as a 16-bit value it
  // is -5536 and the face counts as seen from behind.
  DrawScene scene({{-30000, 20}, {30000, 20}, {-30000, 30}});
  scene.AddFace({0, 1, 2}, 9);
  scene.Draw();
  EXPECT_TRUE(scene.Untouched());
}

TEST(DrawObject, HiddenObjectsDrawNothing) {
  DrawScene scene({{20, 20}, {30, 20}, {20, 30}});
  scene.AddFace({0, 1, 2}, 9);
  scene.object.Hidden = 1;
  scene.Draw();
  EXPECT_TRUE(scene.Untouched());
}

TEST(DrawObject, LaterFacesPaintOverEarlierOnes) {
  DrawScene scene({{20, 20}, {50, 20}, {50, 50}, {20, 50}});
  scene.AddFace({0, 1, 2, 3}, 5);
  scene.AddFace({1, 2, 3, 0}, 6);
  scene.Draw();
  EXPECT_EQ(scene.Pixel(30, 30), 6);
  EXPECT_EQ(scene.Pixel(20, 20), 6);
}

}  // namespace
