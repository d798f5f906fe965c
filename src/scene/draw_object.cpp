#include "scene/draw_object.h"

#include <cstdint>
#include <vector>

#include "geometry/int16_arithmetic.h"
#include "raster/polygon.h"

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
    // The screen differences as the 16-bit registers held them, widened for the products.
    const int32_t dx1 = Sub16(p1.x, p0.x);
    const int32_t dy1 = Sub16(p1.y, p0.y);
    const int32_t dx2 = Sub16(last.x, p0.x);
    const int32_t dy2 = Sub16(last.y, p0.y);
    // Each product is at most 2^30 in size, so the difference fits 32 bits.
    const int32_t turn = dx1 * dy2 - dy1 * dx2;
    if (turn > 0) {  // clockwise on the screen: the face looks at the eye
      // Back faces are about half of them; only the front ones gather their corners.
      for (int k = 0; k < face.VertCount; ++k) points[k] = screen[face.VertNums[k]];
      FillPolygon(PointList{face.VertCount, points}, face.Colour, 0, 0, context.RenderTarget);
    }
  }
}
