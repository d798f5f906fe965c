#include "scene/vertex_kernels.h"

#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Whether the loop ends at the first vertex at or above the near limit.
enum class NearStop { AtNearLimit, Never };

template <NearStop Stop>
int TransformScalar(const Matrix& m, const Vertex* source, Vertex* destination, int count, Fixed nearLimit) {
  for (int i = 0; i < count; ++i) {
    TransformVertex(m, source[i], destination[i]);
    if (Stop == NearStop::AtNearLimit && destination[i].z >= nearLimit) return i;
  }
  return count;
}

#if defined(__x86_64__)

// One vertex at a time, the three rows side by side in the 64-bit lanes of
// one register. _mm256_mul_epi32 forms each full signed product; adding
// 0x8000 and shifting right by 16 leaves FixedMul's result in the low 32
// bits of the lane (the logical shift differs from the arithmetic one only
// above them), and 64-bit sums agree with the wrapping 32-bit ones there.
template <NearStop Stop>
__attribute__((target("avx2"))) int TransformAvx2(const Matrix& m, const Vertex* source, Vertex* destination, int count,
                                                  Fixed nearLimit) {
  const __m256i column0 = _mm256_setr_epi32(m[0], 0, m[4], 0, m[8], 0, 0, 0);
  const __m256i column1 = _mm256_setr_epi32(m[1], 0, m[5], 0, m[9], 0, 0, 0);
  const __m256i column2 = _mm256_setr_epi32(m[2], 0, m[6], 0, m[10], 0, 0, 0);
  const __m256i translation = _mm256_setr_epi32(m[3], 0, m[7], 0, m[11], 0, 0, 0);
  const __m256i half = _mm256_set1_epi64x(0x8000);
  const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const Vertex& v = source[i];
    const __m256i x = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(column0, _mm256_set1_epi32(v.x)), half), 16);
    const __m256i y = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(column1, _mm256_set1_epi32(v.y)), half), 16);
    const __m256i z = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(column2, _mm256_set1_epi32(v.z)), half), 16);
    const __m256i sum = _mm256_add_epi64(_mm256_add_epi64(x, y), _mm256_add_epi64(z, translation));
    const __m128i xyz = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(sum, lowHalves));
    __m128i* const out = reinterpret_cast<__m128i*>(destination + i);
    _mm_storeu_si128(out, _mm_blend_epi32(xyz, _mm_loadu_si128(out), 0x8));  // w stays as it was
    if (Stop == NearStop::AtNearLimit && _mm_extract_epi32(xyz, 2) >= nearLimit) return i;
  }
  return count;
}

#endif

struct Kernels {
  int (*untilNear)(const Matrix&, const Vertex*, Vertex*, int, Fixed);
  int (*all)(const Matrix&, const Vertex*, Vertex*, int, Fixed);
};

Kernels KernelsOf(VertexKernel kernel) {
#if defined(__x86_64__)
  if (kernel == VertexKernel::Avx2) return {TransformAvx2<NearStop::AtNearLimit>, TransformAvx2<NearStop::Never>};
#endif
  (void)kernel;
  return {TransformScalar<NearStop::AtNearLimit>, TransformScalar<NearStop::Never>};
}

Kernels& Active() {
  static Kernels active =
      KernelsOf(VertexKernelAvailable(VertexKernel::Avx2) ? VertexKernel::Avx2 : VertexKernel::Scalar);
  return active;
}

}  // namespace

bool VertexKernelAvailable(VertexKernel kernel) {
  switch (kernel) {
    case VertexKernel::Scalar: return true;
    case VertexKernel::Avx2:
#if defined(__x86_64__)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

bool UseVertexKernel(VertexKernel kernel) {
  if (!VertexKernelAvailable(kernel)) return false;
  Active() = KernelsOf(kernel);
  return true;
}

int TransformUntilNear(const Matrix& m, const Vertex* source, Vertex* destination, int count, Fixed nearLimit) {
  return Active().untilNear(m, source, destination, count, nearLimit);
}

void TransformVertices(const Matrix& m, const Vertex* source, Vertex* destination, int count) {
  Active().all(m, source, destination, count, std::numeric_limits<Fixed>::max());
}
