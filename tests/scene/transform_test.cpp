#include "scene/transform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

constexpr Fixed F(int whole) { return whole * 65536; }
constexpr Fixed kNear = -655360;  // -10.0

// An object whose model space is eye space: identity placement and view.
struct EyeSpaceScene {
  Matrix view;
  double zoom = -2.0;
  SceneContext context;
  SceneObject object;

  explicit EyeSpaceScene(std::initializer_list<Vertex> vertices) {
    MakeIdentity(view);
    MakeIdentity(object.Placement);
    context.viewMatrix = &view;
    context.zoom = &zoom;
    object.Vertices = vertices;
    object.VertexCount = object.ProjectedCount = static_cast<int16_t>(vertices.size());
    object.XformVertices.resize(vertices.size());
    object.ProjectVertices.resize(vertices.size());
    object.ScreenVertices.resize(vertices.size());
  }

  Face& AddFace(std::initializer_list<int16_t> corners, int16_t colour) {
    Face face;
    for (int16_t corner : corners) face.VertNums[face.VertCount++] = corner;
    RepeatFirstCorner(face);
    face.Colour = colour;
    object.Faces.push_back(face);
    object.FaceCount = static_cast<int16_t>(object.Faces.size());
    return object.Faces.back();
  }

  std::vector<int16_t> FaceColours() const {
    std::vector<int16_t> colours;
    for (const Face& face : object.Faces) colours.push_back(face.Colour);
    return colours;
  }

  void Transform() { TransformObject(object, context); }
};

TEST(Transform, ProjectsThroughTheLensOntoTheScreen) {
  EyeSpaceScene scene({{0, 0, F(-50)}, {F(200), F(100), F(-800)}});
  scene.Transform();
  ASSERT_EQ(scene.object.Hidden, 0);
  EXPECT_EQ(scene.object.ScreenVertices[0].x, 160);  // straight ahead: the screen centre
  EXPECT_EQ(scene.object.ScreenVertices[0].y, 100);
  EXPECT_EQ(scene.object.ScreenVertices[1].x, 240);
  EXPECT_EQ(scene.object.ScreenVertices[1].y, 60);
  // The lens factor at Zoom -2 falls short of 320 by one step: 200/800 of it
  // is 80 pixels less a quarter step, rounded back up.
  EXPECT_EQ(scene.object.ProjectVertices[1].x, F(80));
  EXPECT_EQ(scene.object.ProjectVertices[1].y, F(40));
  EXPECT_EQ(scene.object.ProjectVertices[1].z, F(-800));
}

TEST(Transform, DepthKeyIsTheFirstVertexInEyeSpace) {
  EyeSpaceScene scene({{F(1), F(2), F(-30)}, {0, 0, F(5)}});  // second vertex behind the eye
  scene.view.at(0, 3) = F(10);
  scene.view.at(2, 3) = F(-7);
  scene.object.Placement.at(1, 3) = F(3);
  scene.Transform();
  EXPECT_EQ(scene.object.Hidden, 1);  // hidden, yet keyed for the object list
  EXPECT_EQ(scene.object.DepthVertex.x, F(11));
  EXPECT_EQ(scene.object.DepthVertex.y, F(5));
  EXPECT_EQ(scene.object.DepthVertex.z, F(-37));
  EXPECT_EQ(scene.object.XformMatrix.at(0, 3), F(10));
  EXPECT_EQ(scene.object.XformMatrix.at(1, 3), F(3));
}

TEST(Transform, NearTestHidesAtMinusTenAndPassesOneStepBeyond) {
  EyeSpaceScene atLimit({{0, 0, F(-40)}, {0, 0, kNear}});
  atLimit.Transform();
  EXPECT_EQ(atLimit.object.Hidden, 1);

  EyeSpaceScene beyond({{0, 0, kNear - 1}, {F(1) / 10, 0, kNear - 1}});
  beyond.Transform();
  EXPECT_EQ(beyond.object.Hidden, 0);

  EyeSpaceScene inside({{0, 0, F(-20)}, {0, 0, F(20)}});  // the eye stands inside the object
  inside.Transform();
  EXPECT_EQ(inside.object.Hidden, 1);
}

TEST(Transform, ANearHideStopsBeforeTheFaceSort) {
  EyeSpaceScene scene({{0, 0, F(-20)}, {0, 0, F(-90)}, {0, 0, kNear}});
  scene.AddFace({0}, 1);
  scene.AddFace({1}, 2);
  scene.Transform();
  EXPECT_EQ(scene.object.Hidden, 1);
  EXPECT_EQ(scene.FaceColours(), (std::vector<int16_t>{1, 2}));
}

// At the default Zoom a vertex at 45 degrees (slope 1) projects to
// 20971519 (the lens factor itself), so the bound is met exactly by the
// distances that give that half-distance (x) or distance (y).
TEST(Transform, ScreenTestPassesOffsetsEqualToTheBound) {
  struct Case {
    Fixed x, y, z;
    int16_t hidden;
  };
  const Case cases[] = {
      {41943038, 0, -41943038, 0},                                // P.x == ax
      {-41943038, 0, -41943038, 0},                               // P.x == -ax
      {41943036, 0, -41943036, 1},                                // ax one step short
      {-41943036, 0, -41943036, 1}, {0, 20971519, -20971519, 0},  // P.y == ay
      {0, -20971519, -20971519, 0}, {0, 20971518, -20971518, 1},  // ay one step short
      {0, -20971518, -20971518, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    EyeSpaceScene scene({{0, 0, F(-500)}, {c.x, c.y, c.z}});
    scene.Transform();
    EXPECT_EQ(scene.object.Hidden, c.hidden);
  }
}

TEST(Transform, ScreenTestBoundsGrowWithDistance) {
  // 400 units ahead: 200 pixels sideways and 400 up or down; 100 units: 50 and 100.
  struct Case {
    int x, y, z;
    int16_t hidden;
  };
  const Case cases[] = {
      {240, 0, -400, 0}, {260, 0, -400, 1}, {0, 480, -400, 0}, {0, -520, -400, 1},
      {-15, 0, -100, 0}, {-17, 0, -100, 1}, {0, 31, -100, 0},  {0, 32, -100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    EyeSpaceScene scene({{F(c.x), F(c.y), F(c.z)}});
    scene.Transform();
    EXPECT_EQ(scene.object.Hidden, c.hidden);
  }
}

TEST(Transform, OffsetsRoundToTheNearestPixelHalvesTowardTheLargerOffset) {
  // 1.5 x 20 units aside at 20 ahead, through a lens of exactly one pixel
  // per unit of slope: offsets of +1.5 and -1.5 pixels.
  constexpr Fixed kAside = 1966080;
  EyeSpaceScene scene({{kAside, kAside, F(-20)}, {-kAside, -kAside, F(-20)}});
  scene.zoom = -65537.0 / 10485760.0;  // lens factor -65536
  scene.Transform();
  ASSERT_EQ(scene.object.Hidden, 0);
  EXPECT_EQ(scene.object.ProjectVertices[0].x, 98304);
  EXPECT_EQ(scene.object.ProjectVertices[1].y, -98304);
  EXPECT_EQ(scene.object.ScreenVertices[0].x, 162);
  EXPECT_EQ(scene.object.ScreenVertices[0].y, 98);
  EXPECT_EQ(scene.object.ScreenVertices[1].x, 159);
  EXPECT_EQ(scene.object.ScreenVertices[1].y, 101);
}

TEST(Transform, AnOffsetBeyondTheFixedRangeHides) {
  // 4096 units to the side at 20 ahead: the true offset is about 2^32, whose
  // low 32 bits (-1101) would pass the screen test.
  EyeSpaceScene scene({{268435400, 0, F(-20)}});
  scene.Transform();
  EXPECT_EQ(scene.object.Hidden, 1);
}

TEST(Transform, FacesAreSortedFarToNearByTheirFarthestCorner) {
  EyeSpaceScene scene({{0, 0, F(-100)}, {0, 0, F(-50)}, {0, 0, F(-80)}, {0, 0, F(-120)}, {0, 0, F(-60)}});
  scene.AddFace({2}, 1);        // farthest -80
  scene.AddFace({1, 4, 0}, 2);  // nearest first, yet reaches -100
  scene.AddFace({4, 3}, 3);     // reaches -120
  scene.AddFace({1}, 4);        // -50
  scene.AddFace({4, 1}, 5);     // -60
  scene.Transform();
  ASSERT_EQ(scene.object.Hidden, 0);
  EXPECT_EQ(scene.FaceColours(), (std::vector<int16_t>{3, 2, 1, 5, 4}));
  EXPECT_EQ(scene.object.Faces[1].VertCount, 3);  // whole records move
  EXPECT_EQ(scene.object.Faces[1].VertNums[1], 4);

  scene.Transform();  // a steady view keeps the order
  EXPECT_EQ(scene.FaceColours(), (std::vector<int16_t>{3, 2, 1, 5, 4}));
}

TEST(Transform, FacesOfEqualDepthKeepTheirOrder) {
  EyeSpaceScene scene({{0, 0, F(-100)}, {0, 0, F(-100)}, {0, 0, F(-40)}, {0, 0, F(-200)}});
  scene.AddFace({2, 0}, 1);
  scene.AddFace({1}, 2);
  scene.AddFace({3}, 3);
  scene.AddFace({0, 2}, 4);
  scene.Transform();
  EXPECT_EQ(scene.FaceColours(), (std::vector<int16_t>{3, 1, 2, 4}));
}

TEST(Transform, AHiddenObjectIsTransformedAfreshNextFrame) {
  EyeSpaceScene scene({{0, 0, F(-100)}, {F(10), 0, F(-100)}});
  scene.view.at(2, 3) = F(95);  // the eye steps up to the object
  scene.Transform();
  EXPECT_EQ(scene.object.Hidden, 1);
  scene.view.at(2, 3) = 0;
  scene.Transform();
  EXPECT_EQ(scene.object.Hidden, 0);
  EXPECT_EQ(scene.object.ScreenVertices[1].y, 100);
  EXPECT_GT(scene.object.ScreenVertices[1].x, 160);
}

TEST(Transform, VerticesBeyondTheProjectedOnesAreOnlyCarriedToEyeSpace) {
  EyeSpaceScene scene({{0, 0, F(-100)}, {F(5000), 0, F(30)}});  // behind the eye, far off screen
  scene.object.ProjectedCount = 1;
  scene.object.ScreenVertices[1] = {7, 7};
  scene.Transform();
  EXPECT_EQ(scene.object.Hidden, 0);
  EXPECT_EQ(scene.object.XformVertices[1].x, F(5000));
  EXPECT_EQ(scene.object.XformVertices[1].z, F(30));
  EXPECT_EQ(scene.object.ScreenVertices[1].x, 7);
}

}  // namespace
