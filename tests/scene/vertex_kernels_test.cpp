// Each vertex kernel this machine can run, forced in turn, against
// TransformVertex: matrices and vertices from the whole 32-bit range, where
// every product and sum wraps, and the stop at the near limit, after which
// no destination is touched.
#include "scene/vertex_kernels.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Kernels, VertexKernelTest, ::testing::Values(VertexKernel::Scalar, VertexKernel::Avx2),
                         [](const auto& named) { return named.param == VertexKernel::Scalar ? "Scalar" : "Avx2"; });

}  // namespace
