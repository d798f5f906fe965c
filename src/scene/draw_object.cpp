#include "scene/draw_object.h"

#include <algorithm>
#include <cstdint>

#include "geometry/int16_arithmetic.h"
#include "raster/polygon.h"

namespace {

// 1 when the face turns clockwise on the screen, so looks at the eye; 0 for
// a face turned away, edge-on, or without corners to test (the loaders
// refuse those, and the corner buffer holds no more than kMaxFaceCorners).
// Only the first, second and last corners decide: faces are flat and convex.
int FacesTheEye(const Face& face, const ScreenPoint* screen) {
  const int count = face.VertCount;
  const bool testable = count >= 1 && count <= kMaxFaceCorners;
  const ScreenPoint& p0 = screen[face.VertNums[0]];
  // A lone corner is its own second one; it turns 0 either way.
  const ScreenPoint& p1 = screen[face.VertNums[count > 1 ? 1 : 0]];
  const ScreenPoint& last = screen[face.VertNums[testable ? count - 1 : 0]];
  // The screen differences as the 16-bit registers held them, widened for the products.
  const int32_t dx1 = Sub16(p1.x, p0.x);
  const int32_t dy1 = Sub16(p1.y, p0.y);
  const int32_t dx2 = Sub16(last.x, p0.x);
  const int32_t dy2 = Sub16(last.y, p0.y);
  // Each product is at most 2^30 in size, so the difference fits 32 bits.
  const int32_t turn = dx1 * dy2 - dy1 * dx2;
  return static_cast<int>(testable & (turn > 0));
}

// The faces are taken in blocks: a pass without branches lists the block's
// front faces, then those are filled in their order. A branch on the facing
// test would be mispredicted about as often as not, since about half of the
// faces look away.
constexpr int kFacesPerBlock = 64;

}  // namespace

void DrawObject(SceneObject& object, SceneContext& context) {
  if (object.Hidden != 0) return;
  const ScreenPoint* screen = object.ScreenVertices.data();
  int front[kFacesPerBlock];
  ScreenPoint points[kMaxFaceCorners];
  for (int first = 0; first < object.FaceCount; first += kFacesPerBlock) {
    const int end = std::min<int>(object.FaceCount, first + kFacesPerBlock);
    int listed = 0;
    for (int f = first; f < end; ++f) {
      front[listed] = f;
      listed += FacesTheEye(object.Faces[f], screen);
    }
    for (int k = 0; k < listed; ++k) {
      const Face& face = object.Faces[front[k]];
      for (int c = 0; c < face.VertCount; ++c) points[c] = screen[face.VertNums[c]];
      FillPolygon(PointList{face.VertCount, points}, face.Colour, 0, 0, context.renderTarget);
    }
  }
}
