// An independent check of the coverage rule: pixman fills non-antialiased
// triangles (an a1 mask) by the same top-left rule, sampled at pixel
// centres. With every corner moved by half a pixel its centres fall on our
// integer points, so both must fill exactly the same pixels.
#include <gtest/gtest.h>
#include <pixman.h>

#include "raster_polygon/polygon_test_support.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

pixman_point_fixed_t ToPixmanCorner(ScreenPoint p) {
  constexpr pixman_fixed_t kHalfPixel = 0x8000;
  return {pixman_int_to_fixed(p.x) + kHalfPixel, pixman_int_to_fixed(p.y) + kHalfPixel};
}

// pixman's coverage of the convex polygon, drawn as a fan of triangles, one
// byte per pixel (255 covered, 0 not).
std::vector<uint8_t> PixmanCoverage(const Corners& polygon) {
  std::vector<pixman_triangle_t> fan;
  for (size_t i = 1; i + 1 < polygon.size(); ++i)
    fan.push_back({ToPixmanCorner(polygon[0]), ToPixmanCorner(polygon[i]), ToPixmanCorner(polygon[i + 1])});

  constexpr int kMaskStride = kWidth / 8;
  std::vector<uint32_t> maskBits(kMaskStride * kHeight / 4, 0);
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a1, kWidth, kHeight, maskBits.data(), kMaskStride);
  pixman_add_triangles(mask, 0, 0, static_cast<int>(fan.size()), fan.data());

  // Spread the bits into bytes through pixman itself, so that its bit order
  // is its own business.
  std::vector<uint32_t> byteBits(kWidth * kHeight / 4, 0);
  pixman_image_t* bytes = pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, byteBits.data(), kWidth);
  pixman_image_composite32(PIXMAN_OP_SRC, mask, nullptr, bytes, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  pixman_image_unref(bytes);
  pixman_image_unref(mask);

  const auto* first = reinterpret_cast<const uint8_t*>(byteBits.data());
  return std::vector<uint8_t>(first, first + kWidth * kHeight);
}

// Pixels inside the clip window where the two disagree.
std::vector<std::string> Disagreements(const Frame& ours, const std::vector<uint8_t>& pixman) {
  std::vector<std::string> found;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!InsideClipWindow(x, y)) continue;
      const bool filled = ours.At(x, y) == kInk, covered = pixman[kWidth * y + x] != 0;
      if (filled == covered) continue;
      std::ostringstream pixel;
      pixel << "(" << x << ", " << y << ") " << (filled ? "only ours" : "only pixman");
      found.push_back(pixel.str());
    }
  return found;
}

TEST(PixmanAgreement, TheSquareAndTheTrianglesOfTheRule) {
  for (const Corners& polygon : {Corners{{20, 20}, {30, 20}, {30, 30}, {20, 30}}, Corners{{25, 10}, {30, 20}, {20, 20}},
                                 Corners{{20, 10}, {30, 15}, {20, 20}}, Corners{{50, 50}, {60, 51}, {55, 52}},
                                 Corners{{50, 50}, {60, 51}, {40, 51}}}) {
    SCOPED_TRACE(Describe(polygon));
    EXPECT_TRUE(Disagreements(Filled(polygon), PixmanCoverage(polygon)).empty());
  }
}

TEST(PixmanAgreement, ThousandsOfRandomConvexPolygons) {
  int drawn = 0;
  for (uint64_t seed = 1; seed <= 8000; ++seed) {
    TestRandom random(seed);
    const Shape shape = static_cast<Shape>(seed % 4);
    const Corners polygon = RandomConvexPolygon(random, shape);
    // Ours gets the polygon in either winding from any corner.
    const Frame ours = Filled(Relisted(polygon, random.Next() & 1, random.Next()));
    const std::vector<std::string> wrong = Disagreements(ours, PixmanCoverage(polygon));
    ASSERT_TRUE(wrong.empty()) << "seed " << seed << ", " << ShapeName(shape) << ": " << Describe(polygon) << "\n"
                               << wrong.size() << " pixels differ, first " << wrong.front();
    drawn += ours.Filled() > 0;
  }
  EXPECT_GT(drawn, 7000);  // the comparison was not between empty frames
}

}  // namespace
