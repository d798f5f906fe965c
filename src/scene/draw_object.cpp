#include "scene/draw_object.h"

#include <cstdint>
#include <vector>

#include "raster/polygon.h"

namespace {

// A screen difference as the 16-bit registers held it, widened for the products.
int32_t Difference(int16_t to, int16_t from) {
  return static_cast<int16_t>(static_cast<uint16_t>(to - from));
}

}  // namespace

void DrawObject(SceneObject& object, SceneContext& context) {
  if (object.Hidden != 0) return;
  const std::vector<ScreenPoint>& screen = object.ScreenVertices;
  ScreenPoint points[kMaxFaceCorners];
  for (int f = 0; f < object.FaceCount; ++f) {
    const Face& face = object.Faces[f];
    // A face without corners has nothing to test or fill (the loaders refuse
    // it, and the corner buffer holds no more than kMaxFaceCorners).
    if (face.VertCount < 1 || face.VertCount > kMaxFaceCorners) continue;
    // Only the first, second and last corners decide: faces are flat and convex.
    const ScreenPoint& p0 = screen[face.VertNums[0]];
    const ScreenPoint& p1 = screen[face.VertNums[face.VertCount > 1 ? 1 : 0]];  // a lone corner is its own second one; it turns 0 either way
    const ScreenPoint& last = screen[face.VertNums[face.VertCount - 1]];
    const int32_t dx1 = Difference(p1.x, p0.x);
    const int32_t dy1 = Difference(p1.y, p0.y);
    const int32_t dx2 = Difference(last.x, p0.x);
    const int32_t dy2 = Difference(last.y, p0.y);
    // Each product is at most 2^30 in size, so the difference fits 32 bits.
    const int32_t turn = dx1 * dy2 - dy1 * dx2;
    if (turn > 0) {  // clockwise on the screen: the face looks at the eye
      // Back faces are about half of them; only the front ones gather their corners.
      for (int k = 0; k < face.VertCount; ++k) points[k] = screen[face.VertNums[k]];
      FillPolygon(PointList{face.VertCount, points}, face.Colour, 0, 0, context.RenderTarget);
    }
  }
}
