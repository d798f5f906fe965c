// The filler in use against the reference walk it replaced, pixel for
// pixel, on many seeded polygons of every kind: convex and tangled lists,
// corners on a coarse grid so that equal rows, equal columns, repeated
// corners and whole-number slopes are common, and corners anywhere in the
// 16-bit range so that differences and rows wrap, with each kernel. Run
// with --gtest_random_seed=N for another set of seeds.
#include <gtest/gtest.h>

#include <cstring>

#include "raster_polygon/polygon_test_support.h"
#include "raster_polygon/reference_filler.h"

namespace {

enum class ListKind { Convex, CoarseGrid, CoarseGridConvex, Tangled, AnywhereIn16Bits, Quads };

struct FilledCase {
  Corners corners;
  int16_t xOffset = 0, yOffset = 0;
};

int16_t Any16(TestRandom& random) { return static_cast<int16_t>(random.Next()); }

FilledCase RandomCase(TestRandom& random, ListKind kind) {
  FilledCase c;
  switch (kind) {
    case ListKind::Convex: {
      const Shape shape = static_cast<Shape>(random.Next() % 4);
      c.corners = Relisted(RandomConvexPolygon(random, shape), random.Next() % 2, random.Next());
      if (random.Next() % 4 == 0) c.xOffset = static_cast<int16_t>(random.Between(-40, 40));
      if (random.Next() % 4 == 0) c.yOffset = static_cast<int16_t>(random.Between(-40, 40));
      break;
    }
    case ListKind::CoarseGrid:
    case ListKind::CoarseGridConvex: {
      static constexpr int kPitches[] = {1, 2, 3, 5, 8, 16, 17, 40, 100, 333};
      const int pitchX = kPitches[random.Next() % 10], pitchY = kPitches[random.Next() % 10];
      const int x0 = random.Between(-40, 340), y0 = random.Between(-20, 220);
      for (int n = random.Between(1, 8); n > 0; --n)
        c.corners.push_back(Point(x0 + pitchX * random.Between(-3, 3), y0 + pitchY * random.Between(-3, 3)));
      if (kind == ListKind::CoarseGridConvex)
        c.corners = Relisted(ConvexHull(c.corners), random.Next() % 2, random.Next());
      break;
    }
    case ListKind::Tangled: {
      const int spread = random.Next() % 2 ? 60 : 600;
      for (int n = random.Between(2, 12); n > 0; --n)
        c.corners.push_back(Point(random.Between(-spread, 320 + spread), random.Between(-spread, 200 + spread)));
      c.xOffset = static_cast<int16_t>(random.Between(-50, 50));
      c.yOffset = static_cast<int16_t>(random.Between(-50, 50));
      break;
    }
    case ListKind::AnywhereIn16Bits: {
      for (int n = random.Between(2, 6); n > 0; --n) {
        // Mostly one corner near the window, so that the wrapped rows show.
        const bool near = random.Next() % 2;
        c.corners.push_back(near ? Point(random.Between(-400, 700), random.Between(-400, 600))
                                 : ScreenPoint{Any16(random), Any16(random)});
      }
      if (random.Next() % 2) c.xOffset = Any16(random);
      if (random.Next() % 2) c.yOffset = Any16(random);
      break;
    }
    case ListKind::Quads: {
      // The filler has a path of its own for four corners: lists of every
      // other kind, cut or padded to four.
      static constexpr ListKind kOthers[] = {ListKind::Convex, ListKind::CoarseGrid, ListKind::CoarseGridConvex,
                                             ListKind::Tangled, ListKind::AnywhereIn16Bits};
      c = RandomCase(random, kOthers[random.Next() % 5]);
      if (c.corners.empty()) c.corners.push_back(Point(160, 100));
      while (c.corners.size() < 4) c.corners.push_back(c.corners[random.Next() % c.corners.size()]);
      c.corners.resize(4);
      break;
    }
  }
  return c;
}

std::string Describe(const FilledCase& c) {
  return Describe(c.corners) + "offsets " + std::to_string(c.xOffset) + ", " + std::to_string(c.yOffset);
}

// The first row whose bytes differ, or -1.
int FirstDifferingRow(const Frame& a, const Frame& b, int firstRow, int endRow) {
  for (int y = firstRow; y < endRow; ++y)
    if (std::memcmp(&a.bytes[kRowBytes * y], &b.bytes[kRowBytes * y], kRowBytes) != 0) return y;
  return -1;
}

// Fills `count` seeded cases of one kind into two frames that are never
// cleared, a new colour each time, so that every pixel a filler writes, or
// fails to write, differs from what the other left there. The rows a case
// can reach are compared after each case, the whole frame after every batch.
void ExpectAgreement(ListKind kind, int count) {
  // The same seeds on every run unless --gtest_random_seed names others.
  const auto seed = static_cast<uint64_t>(GTEST_FLAG_GET(random_seed));
  Frame ours, reference;
  TestRandom random((seed << 32) + static_cast<uint64_t>(kind) + 1);
  for (int i = 0; i < count; ++i) {
    const FilledCase c = RandomCase(random, kind);
    const PointList list{static_cast<int16_t>(c.corners.size()), c.corners.data()};
    const auto colour = static_cast<int16_t>(0x100 | (i % 255 + 1));
    FillPolygon(list, colour, c.xOffset, c.yOffset, ours.bytes.data());
    ReferenceFillPolygon(list, colour, c.xOffset, c.yOffset, reference.bytes.data());

    int low = 200, high = -1;
    for (const ScreenPoint& p : c.corners) low = std::min<int>(low, p.y), high = std::max<int>(high, p.y);
    const bool plainRows = c.yOffset == 0 && low >= -32768 + 1 && high - low < 32768;
    const int firstRow = plainRows ? std::max(low, 8) : 8, endRow = plainRows ? std::min(high, 200) : 200;
    const bool batchEnd = i % 256 == 255 || i == count - 1;
    const int differing = FirstDifferingRow(ours, reference, batchEnd ? 0 : firstRow, batchEnd ? 200 : endRow);
    ASSERT_EQ(differing, -1) << "seed " << seed << ", case " << i << ": " << Describe(c);
  }
}

// Each kernel this machine can run, forced in turn.
class ReferenceAgreement : public ::testing::TestWithParam<FillKernel> {
 protected:
  void SetUp() override {
    if (!UseFillKernel(GetParam())) GTEST_SKIP() << "this processor cannot run the kernel";
  }
  void TearDown() override { UseFillKernel(FastestFillKernel()); }
};

TEST_P(ReferenceAgreement, ConvexPolygonsOfEveryShape) { ExpectAgreement(ListKind::Convex, 100000); }
TEST_P(ReferenceAgreement, CornersOnACoarseGrid) { ExpectAgreement(ListKind::CoarseGrid, 100000); }
TEST_P(ReferenceAgreement, ConvexPolygonsOnACoarseGrid) { ExpectAgreement(ListKind::CoarseGridConvex, 100000); }
TEST_P(ReferenceAgreement, TangledLists) { ExpectAgreement(ListKind::Tangled, 40000); }
TEST_P(ReferenceAgreement, CornersAnywhereIn16Bits) { ExpectAgreement(ListKind::AnywhereIn16Bits, 10000); }
TEST_P(ReferenceAgreement, FourCornersOfEveryKind) { ExpectAgreement(ListKind::Quads, 100000); }

const char* KernelName(FillKernel kernel) {
  switch (kernel) {
    case FillKernel::Portable: return "Portable";
    case FillKernel::Avx2: return "Avx2";
    case FillKernel::Avx512: return "Avx512";
  }
  return "?";
}

INSTANTIATE_TEST_SUITE_P(Kernels, ReferenceAgreement,
                         ::testing::Values(FillKernel::Portable, FillKernel::Avx2, FillKernel::Avx512),
                         [](const auto& named) { return KernelName(named.param); });

}  // namespace
