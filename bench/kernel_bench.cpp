// The fixed-point kernels every transformed vertex goes through, per call.
// Each batch walks 1024 seeded inputs, so neither the compiler nor the
// branch predictor sees one value over and over.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/fixed.h"
#include "geometry/matrix.h"

namespace {

// Every input vector below has this length, so one index can walk several of them together.
constexpr int kBatch = 1024;

std::vector<Fixed> SeededFixeds(uint32_t seed, int32_t range) {
  std::mt19937 engine(seed);
  std::vector<Fixed> values(kBatch);
  // Gives values from -range up to range - 1. With a range of 10, a raw 37 leaves 17 after the
  // modulo and ends as 7. The range must be positive, or the modulo divides by zero.
  for (Fixed& v : values) v = static_cast<Fixed>(engine() % (2u * static_cast<uint32_t>(range))) - range;
  return values;
}

// Rotations with their translation, as the view and placements are.
std::vector<Matrix> SeededMatrices(uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<Matrix> matrices(kBatch);
  for (Matrix& m : matrices) {
    MakeIdentity(m);
    SetRotation(m, static_cast<Angle>(engine() % 3600), static_cast<Angle>(engine() % 3600),
                static_cast<Angle>(engine() % 3600));
    // Whole units from -2000 to 1999, written after the rotation into the three translation
    // elements.
    for (int i : {3, 7, 11}) m[i] = FixedFromInt(static_cast<int32_t>(engine() % 4000) - 2000);
  }
  return matrices;
}

void BM_FixedMul(benchmark::State& state) {
  // Different seeds keep the two factors unrelated. Sizes of at most 2000 and 2 hold every product
  // within 4000.
  const std::vector<Fixed> a = SeededFixeds(1, 2000 * kFixedOne), b = SeededFixeds(2, 2 * kFixedOne);
  for (auto _ : state) {
    // DoNotOptimize makes each result count as used; without it the compiler could drop the
    // multiplication and time an empty loop.
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(FixedMul(a[i], b[i]));
  }
  // One iteration is a whole batch, so the count is multiplied by 1024 to make the reported rate
  // one of single calls.
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_FixedMul)->Name("Kernel/FixedMul");

void BM_TransformVertex(benchmark::State& state) {
  const std::vector<Matrix> matrices = SeededMatrices(3);
  const std::vector<Fixed> x = SeededFixeds(4, 500 * kFixedOne), y = SeededFixeds(5, 500 * kFixedOne),
                           z = SeededFixeds(6, 500 * kFixedOne);
  Vertex out;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      // The vertex is put together from the three arrays inside the timed loop, so those loads are
      // part of the measured cost.
      TransformVertex(matrices[i], Vertex{x[i], y[i], z[i], kFixedOne}, out);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TransformVertex)->Name("Kernel/TransformVertex");

void BM_MultiplyMatrix(benchmark::State& state) {
  const std::vector<Matrix> a = SeededMatrices(7), b = SeededMatrices(8);
  Matrix out;
  // Gives out a valid matrix before the first product, whichever elements MultiplyMatrix writes.
  MakeIdentity(out);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      MultiplyMatrix(a[i], b[i], out);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MultiplyMatrix)->Name("Kernel/MultiplyMatrix");

void BM_CosSin(benchmark::State& state) {
  std::mt19937 engine(9);
  std::vector<Angle> angles(kBatch);
  // The raw value is made signed before the subtraction, which would wrap in unsigned arithmetic:
  // a raw 0 becomes -32768 and a raw 65535 becomes 32767.
  for (Angle& a : angles)
    a = static_cast<Angle>(static_cast<int32_t>(engine() % 65536) - 32768);  // every Angle, wound or not
  Fixed cosine = 0, sine = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      CosSin(angles[i], cosine, sine);
      // Both results are marked as used, so the work for neither can be left out.
      benchmark::DoNotOptimize(cosine);
      benchmark::DoNotOptimize(sine);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_CosSin)->Name("Kernel/CosSin");

}  // namespace
