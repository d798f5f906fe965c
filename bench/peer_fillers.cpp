/*
 * Sets up cairo and pixman to write into a frame the caller owns, one filler object per library.
 * Opening fixes the clip, the ink and the drawing mode once, so that a fill call hands over little
 * more than the shape. Cairo takes the polygon's corners directly, while pixman takes triangles
 * that PixmanFan prepares beforehand. The frame has to outlive the filler, and closing releases
 * the library objects but not the pixels.
 */
#include "peer_fillers.h"

#include "platform/platform.h"

namespace {

constexpr double kHalfPixel = 0.5;
// Half of 65536, which is one in pixman's 16.16 format. A corner at x = 3 becomes 196608 + 32768 =
// 229376, that is 3.5.
constexpr pixman_fixed_t kPixmanHalfPixel = 0x8000;

pixman_point_fixed_t PixmanCorner(ScreenPoint p) {
  return {pixman_int_to_fixed(p.x) + kPixmanHalfPixel, pixman_int_to_fixed(p.y) + kPixmanHalfPixel};
}

int ClipWidth() { return ClipWindow.Right - ClipWindow.Left; }
int ClipHeight() { return ClipWindow.Bottom - ClipWindow.Top; }

}  // namespace

CairoFiller OpenCairoFiller(uint8_t* frame) {
  CairoFiller filler;
  // For 320 one-byte pixels the stride is 320, already a multiple of four, so cairo's rows fall
  // exactly on the frame's rows.
  filler.surface = cairo_image_surface_create_for_data(frame, CAIRO_FORMAT_A8, kScreenWidth, kScreenHeight,
                                                       cairo_format_stride_for_width(CAIRO_FORMAT_A8, kScreenWidth));
  filler.context = cairo_create(filler.surface);
  cairo_set_antialias(filler.context, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(filler.context, CAIRO_OPERATOR_SOURCE);
  // An A8 surface stores alpha alone, so full alpha is what marks a pixel as covered; the black is
  // not kept.
  cairo_set_source_rgba(filler.context, 0.0, 0.0, 0.0, 1.0);
  cairo_rectangle(filler.context, ClipWindow.Left, ClipWindow.Top, ClipWidth(), ClipHeight());
  cairo_clip(filler.context);
  return filler;
}

void CairoFill(CairoFiller& filler, const Polygon& polygon) {
  cairo_move_to(filler.context, polygon[0].x + kHalfPixel, polygon[0].y + kHalfPixel);
  for (size_t i = 1; i < polygon.size(); ++i) {
    cairo_line_to(filler.context, polygon[i].x + kHalfPixel, polygon[i].y + kHalfPixel);
  }
  cairo_close_path(filler.context);
  // cairo_fill also clears the current path, so the next polygon does not pick up this one's
  // corners.
  cairo_fill(filler.context);
}

void CloseCairoFiller(CairoFiller& filler) {
  cairo_destroy(filler.context);
  cairo_surface_destroy(filler.surface);
  filler = {};
}

std::vector<pixman_triangle_t> PixmanFan(const Polygon& polygon) {
  std::vector<pixman_triangle_t> fan;
  // A polygon of n corners gives n - 2 triangles: five corners give 0-1-2, 0-2-3 and 0-3-4.
  // Writing i + 1 < size, not i < size - 1, keeps an empty polygon from wrapping the unsigned
  // size.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    fan.push_back({PixmanCorner(polygon[0]), PixmanCorner(polygon[i]), PixmanCorner(polygon[i + 1])});
  }
  return fan;
}

PixmanFiller OpenPixmanFiller(uint8_t* frame) {
  PixmanFiller filler;
  filler.frame = pixman_image_create_bits(PIXMAN_a8, kScreenWidth, kScreenHeight, reinterpret_cast<uint32_t*>(frame),
                                          kScreenWidth);
  pixman_region32_t clip;
  pixman_region32_init_rect(&clip, ClipWindow.Left, ClipWindow.Top, ClipWidth(), ClipHeight());
  pixman_image_set_clip_region32(filler.frame, &clip);
  // The image keeps its own copy of the clip region, so the local one can be released here.
  pixman_region32_fini(&clip);
  const pixman_color_t opaque = {0, 0, 0, 0xFFFF};
  filler.ink = pixman_image_create_solid_fill(&opaque);
  return filler;
}

void PixmanFill(PixmanFiller& filler, const std::vector<pixman_triangle_t>& fan) {
  // OVER, not SRC: the mask covers the fan's bounding box, and SRC would
  // clear the pixels of the box that lie outside the polygon.
  pixman_composite_triangles(PIXMAN_OP_OVER, filler.ink, filler.frame, PIXMAN_a1, 0, 0, 0, 0,
                             static_cast<int>(fan.size()), fan.data());
}

void ClosePixmanFiller(PixmanFiller& filler) {
  pixman_image_unref(filler.ink);
  pixman_image_unref(filler.frame);
  filler = {};
}
