// Each vertex kernel this machine can run, forced in turn, against
// TransformVertex: matrices and vertices from the whole 32-bit range, where
// every product and sum wraps, and the stop at the near limit, after which
// no destination is touched. The projection's AVX2 kernel against the
// scalar one, which the transform's own tests pin down.
#include "scene/vertex_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

// Puts the fastest kernel back when a test is done with its choice.
struct KernelChoice {
  ~KernelChoice() {
    if (!UseVertexKernel(VertexKernel::Avx2)) UseVertexKernel(VertexKernel::Scalar);
  }
};

constexpr Fixed kUntouched = 0x5EE5EE5E;

Fixed AnyFixed(std::mt19937& engine) {
  switch (engine() % 3) {
    case 0: return static_cast<Fixed>(engine());                                     // anything at all
    case 1: return static_cast<Fixed>(engine() % (2u * 65536u)) - 65536;             // a rotation's entry
    default: return static_cast<Fixed>(engine() % (4000u * 65536u)) - 2000 * 65536;  // a world position
  }
}

struct Batch {
  Matrix m;
  std::vector<Vertex> source;
};

Batch RandomBatch(std::mt19937& engine) {
  Batch batch;
  for (Fixed& entry : batch.m.m) entry = AnyFixed(engine);
  batch.source.resize(engine() % 40);
  for (Vertex& v : batch.source) v = {AnyFixed(engine), AnyFixed(engine), AnyFixed(engine), AnyFixed(engine)};
  return batch;
}

std::vector<Vertex> Untouched(size_t count) {
  return std::vector<Vertex>(count, Vertex{kUntouched, kUntouched, kUntouched, kUntouched});
}

void ExpectSameVertex(const Vertex& got, const Vertex& expected, size_t i) {
  EXPECT_EQ(got.x, expected.x) << "vertex " << i;
  EXPECT_EQ(got.y, expected.y) << "vertex " << i;
  EXPECT_EQ(got.z, expected.z) << "vertex " << i;
  EXPECT_EQ(got.w, kUntouched) << "vertex " << i;
}

class VertexKernelTest : public ::testing::TestWithParam<VertexKernel> {
 protected:
  void SetUp() override {
    if (!UseVertexKernel(GetParam())) GTEST_SKIP() << "this processor cannot run the kernel";
  }
  KernelChoice restore_;
};

TEST_P(VertexKernelTest, EveryVertexAsTransformVertexMakesIt) {
  std::mt19937 engine(11);
  for (int round = 0; round < 3000; ++round) {
    const Batch batch = RandomBatch(engine);
    std::vector<Vertex> out = Untouched(batch.source.size());
    TransformVertices(batch.m, batch.source.data(), out.data(), static_cast<int>(batch.source.size()));
    for (size_t i = 0; i < out.size(); ++i) {
      Vertex expected;
      TransformVertex(batch.m, batch.source[i], expected);
      ExpectSameVertex(out[i], expected, i);
    }
    if (HasFailure()) return;
  }
}

TEST_P(VertexKernelTest, StopsAtTheFirstVertexAtOrAboveTheNearLimit) {
  std::mt19937 engine(12);
  for (int round = 0; round < 3000; ++round) {
    const Batch batch = RandomBatch(engine);
    const size_t count = batch.source.size();
    std::vector<Vertex> expected(count);
    for (size_t i = 0; i < count; ++i) TransformVertex(batch.m, batch.source[i], expected[i]);
    // A limit equal to one of the depths, so that equality stops too.
    const Fixed limit = count > 0 && engine() % 4 != 0 ? expected[engine() % count].z : AnyFixed(engine);
    size_t firstNear = 0;
    while (firstNear < count && expected[firstNear].z < limit) ++firstNear;

    std::vector<Vertex> out = Untouched(count);
    const int stopped = TransformUntilNear(batch.m, batch.source.data(), out.data(), static_cast<int>(count), limit);
    ASSERT_EQ(stopped, static_cast<int>(firstNear));
    for (size_t i = 0; i < count; ++i) {
      if (i <= firstNear) ExpectSameVertex(out[i], expected[i], i);
      else EXPECT_EQ(out[i].x, kUntouched) << "vertex " << i << " lies after the stop";
    }
    if (HasFailure()) return;
  }
}

// An eye-space vertex beyond the near limit that projects through lens to
// about target pixels-to-be, in Fixed, from the vertex's own distance.
Vertex EyeVertexAt(std::mt19937& engine, Fixed lens, double targetX, double targetY) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Vertex v;
  switch (engine() % 8) {
    case 0: v.z = std::numeric_limits<Fixed>::min() + static_cast<Fixed>(engine() % 3); break;  // the farthest
    case 1: v.z = -655361 - static_cast<Fixed>(engine() % 65536u); break;                       // just past the limit
    default: v.z = -655361 - static_cast<Fixed>(unit(engine) * 2.1e9); break;
  }
  const double depth = -static_cast<double>(v.z);
  v.x = static_cast<Fixed>(std::clamp(targetX * depth * depth / 65536.0 / -lens, -2.1e9, 2.1e9));
  v.y = static_cast<Fixed>(std::clamp(targetY * depth * depth / 65536.0 / -lens, -2.1e9, 2.1e9));
  if (engine() % 4 == 0) {
    // Depths of whole units and offsets they divide: whole quotients, where
    // the double falls just short and the remainder puts it right.
    const int32_t units = 11 + static_cast<int32_t>(engine() % 30000u);
    v.z = -65536 * units;
    v.x = v.x / units * units;
    v.y = v.y / units * units;
  }
  return v;
}

TEST(ProjectionKernelTest, Avx2LeavesWhatTheScalarKernelLeaves) {
  KernelChoice restore;
  if (!VertexKernelAvailable(VertexKernel::Avx2)) GTEST_SKIP() << "this processor cannot run the kernel";
  std::mt19937 engine(13);
  std::uniform_real_distribution<double> inside(-0.45, 0.45), nearBound(0.45, 0.55);
  for (int round = 0; round < 20000; ++round) {
    // The zoom's lenses, and now and then one of a single pixel or one so
    // strong that products leave the Fixed range.
    const Fixed lens = engine() % 8 == 0 ? (engine() % 2 == 0 ? -65536 : -2000000000)
                                         : -10485760 - static_cast<Fixed>(engine() % 41943040u);
    std::vector<Vertex> eye(engine() % 40);
    for (Vertex& v : eye) {
      // Mostly well on the screen, so that whole groups of four pass; now
      // and then on a bound of the screen test, which stops the run.
      const bool edge = engine() % 24 == 0;
      const double side = engine() % 2 == 0 ? 1.0 : -1.0;
      v = EyeVertexAt(engine, lens, edge && engine() % 2 == 0 ? side * nearBound(engine) : inside(engine),
                      edge ? side * 2.0 * nearBound(engine) : 2.0 * inside(engine));
    }
    const int count = static_cast<int>(eye.size());
    std::vector<Vertex> projected[2] = {Untouched(eye.size()), Untouched(eye.size())};
    std::vector<ScreenPoint> screen[2] = {std::vector<ScreenPoint>(eye.size(), {-7, -7}),
                                          std::vector<ScreenPoint>(eye.size(), {-7, -7})};
    int stopped[2];
    const VertexKernel kernels[2] = {VertexKernel::Scalar, VertexKernel::Avx2};
    for (int k = 0; k < 2; ++k) {
      UseVertexKernel(kernels[k]);
      stopped[k] = ProjectUntilOffScreen(eye.data(), lens, projected[k].data(), screen[k].data(), count);
    }
    ASSERT_EQ(stopped[1], stopped[0]) << "round " << round;
    for (size_t i = 0; i < eye.size(); ++i) {
      ASSERT_EQ(projected[1][i].x, projected[0][i].x) << "round " << round << " vertex " << i;
      ASSERT_EQ(projected[1][i].y, projected[0][i].y) << "round " << round << " vertex " << i;
      ASSERT_EQ(projected[1][i].z, projected[0][i].z) << "round " << round << " vertex " << i;
      ASSERT_EQ(projected[1][i].w, kUntouched) << "round " << round << " vertex " << i;
      ASSERT_EQ(screen[1][i].x, screen[0][i].x) << "round " << round << " vertex " << i;
      ASSERT_EQ(screen[1][i].y, screen[0][i].y) << "round " << round << " vertex " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, VertexKernelTest, ::testing::Values(VertexKernel::Scalar, VertexKernel::Avx2),
                         [](const auto& named) { return named.param == VertexKernel::Scalar ? "Scalar" : "Avx2"; });

}  // namespace
