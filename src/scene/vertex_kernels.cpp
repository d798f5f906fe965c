#include "scene/vertex_kernels.h"

#include <limits>

#include "platform/cpu_features.h"
#include "scene/depth_quotient.h"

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

constexpr Fixed kHalfPixel = 32768;
constexpr Fixed kScreenTestDivisorX = 131072;  // 2.0
constexpr Fixed kScreenTestDivisorY = 65536;   // 1.0
constexpr int kScreenCentreX = 160;
constexpr int kScreenCentreY = 100;

// FixedMul(FixedDiv(offset, z), lens), or false when that leaves the Fixed
// range. With z beyond the near limit the quotient always fits; the product
// need not, for a vertex far off to the side and close in front of the eye.
bool Project(Fixed offset, Fixed z, double reciprocal, Fixed lens, Fixed& projected) {
  const int64_t quotient = QuotientByDepth(offset, z, reciprocal);
  const int64_t product = (quotient * lens + kHalfPixel) >> 16;
  if (product < std::numeric_limits<Fixed>::min() || product > std::numeric_limits<Fixed>::max()) return false;
  projected = static_cast<Fixed>(product);
  return true;
}

int16_t ToScreen(int centre, int sign, Fixed offset) {
  const int32_t pixels = FixedAdd(offset, kHalfPixel) >> 16;  // nearest pixel, halves toward the larger offset
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(centre + sign * pixels)));
}

bool ProjectVertex(const Vertex& eye, Fixed lens, Vertex& projected, ScreenPoint& screen) {
  const double reciprocal = 1.0 / eye.z;
  Fixed px, py;
  if (!Project(eye.x, eye.z, reciprocal, lens, px) || !Project(eye.y, eye.z, reciprocal, lens, py)) return false;
  projected.x = px;
  projected.y = py;
  projected.z = eye.z;
  // A vertex may stray from the centre by half its distance sideways and
  // its whole distance up or down; beyond that the object is not drawn.
  const Fixed ax = FixedDiv(FixedNeg(eye.z), kScreenTestDivisorX);
  const Fixed ay = FixedDiv(FixedNeg(eye.z), kScreenTestDivisorY);
  if (px < FixedNeg(ax) || px > ax || py < FixedNeg(ay) || py > ay) return false;
  screen.x = ToScreen(kScreenCentreX, 1, px);
  screen.y = ToScreen(kScreenCentreY, -1, py);
  return true;
}

int ProjectScalar(const Vertex* eye, Fixed lens, Vertex* projected, ScreenPoint* screen, int count) {
  for (int i = 0; i < count; ++i) {
    if (!ProjectVertex(eye[i], lens, projected[i], screen[i])) return i;
  }
  return count;
}

#if defined(__x86_64__)

// One coordinate of four vertices: Project's quotient and product in the
// 64-bit lanes. The quotient is below 2^31 / 10 in size beyond the near
// limit, so it converts from the double in 32 bits, and _mm256_mul_epi32
// forms its exact products. Gives the lanes whose product leaves the Fixed
// range, the products' low 32 bits in projected.
__attribute__((target("avx2"))) __m256i ProjectLanes(__m128i offset, __m256d reciprocal, __m256i depth, __m256i lens,
                                                     __m128i& projected) {
  const __m256i wide = _mm256_cvtepi32_epi64(offset);
  const __m256i dividend = _mm256_slli_epi64(wide, 16);
  const __m256d exact = _mm256_mul_pd(_mm256_cvtepi32_pd(offset), _mm256_set1_pd(65536.0));  // the dividend, exactly
  __m256i quotient = _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(_mm256_mul_pd(exact, reciprocal)));
  const __m256i remainder = _mm256_sub_epi64(dividend, _mm256_mul_epi32(quotient, depth));
  quotient = _mm256_add_epi64(quotient, _mm256_cmpeq_epi64(remainder, _mm256_sub_epi64(_mm256_setzero_si256(), depth)));
  quotient = _mm256_sub_epi64(quotient, _mm256_cmpeq_epi64(remainder, depth));
  const __m256i rounded = _mm256_add_epi64(_mm256_mul_epi32(quotient, lens), _mm256_set1_epi64x(kHalfPixel));
  // The product is rounded >> 16, so it fits 32 bits exactly when -2^47 <= rounded < 2^47.
  const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi64(rounded, _mm256_set1_epi64x((int64_t{1} << 47) - 1)),
                                          _mm256_cmpgt_epi64(_mm256_set1_epi64x(-(int64_t{1} << 47)), rounded));
  const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0);
  projected = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_srli_epi64(rounded, 16), lowHalves));
  return outside;
}

// Four vertices at a time while all four pass; the group where one does not,
// and the last few, go to the scalar loop, which leaves what it leaves.
__attribute__((target("avx2"))) int ProjectAvx2(const Vertex* eye, Fixed lens, Vertex* projected, ScreenPoint* screen,
                                                int count) {
  const __m256i lens64 = _mm256_set1_epi64x(lens);
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i* in = reinterpret_cast<const __m128i*>(eye + i);
    __m128 x = _mm_castsi128_ps(_mm_loadu_si128(in)), y = _mm_castsi128_ps(_mm_loadu_si128(in + 1));
    __m128 z = _mm_castsi128_ps(_mm_loadu_si128(in + 2)), w = _mm_castsi128_ps(_mm_loadu_si128(in + 3));
    _MM_TRANSPOSE4_PS(x, y, z, w);  // now the x, y, z and w of the four vertices
    const __m128i depth = _mm_castps_si128(z);
    const __m256d reciprocal = _mm256_div_pd(_mm256_set1_pd(1.0), _mm256_cvtepi32_pd(depth));
    const __m256i depth64 = _mm256_cvtepi32_epi64(depth);
    __m128i px, py;
    const __m256i outside = _mm256_or_si256(ProjectLanes(_mm_castps_si128(x), reciprocal, depth64, lens64, px),
                                            ProjectLanes(_mm_castps_si128(y), reciprocal, depth64, lens64, py));
    // The screen test's bounds: -z / 2 truncated, and -z, as wrapping 32-bit numbers.
    const __m128i ay = _mm_sub_epi32(zero, depth);
    const __m128i ax = _mm_srai_epi32(_mm_add_epi32(ay, _mm_srli_epi32(ay, 31)), 1);
    const __m128i offScreen =
        _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(_mm_sub_epi32(zero, ax), px), _mm_cmpgt_epi32(px, ax)),
                     _mm_or_si128(_mm_cmpgt_epi32(_mm_sub_epi32(zero, ay), py), _mm_cmpgt_epi32(py, ay)));
    if (!_mm256_testz_si256(outside, outside) || !_mm_testz_si128(offScreen, offScreen)) break;

    __m128i* out = reinterpret_cast<__m128i*>(projected + i);
    __m128 o0 = _mm_castsi128_ps(_mm_loadu_si128(out)), o1 = _mm_castsi128_ps(_mm_loadu_si128(out + 1));
    __m128 o2 = _mm_castsi128_ps(_mm_loadu_si128(out + 2)), o3 = _mm_castsi128_ps(_mm_loadu_si128(out + 3));
    _MM_TRANSPOSE4_PS(o0, o1, o2, o3);  // o3: the w kept
    __m128 r0 = _mm_castsi128_ps(px), r1 = _mm_castsi128_ps(py), r2 = z, r3 = o3;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_si128(out, _mm_castps_si128(r0));
    _mm_storeu_si128(out + 1, _mm_castps_si128(r1));
    _mm_storeu_si128(out + 2, _mm_castps_si128(r2));
    _mm_storeu_si128(out + 3, _mm_castps_si128(r3));

    const __m128i half = _mm_set1_epi32(kHalfPixel);
    const __m128i sx = _mm_add_epi32(_mm_set1_epi32(kScreenCentreX), _mm_srai_epi32(_mm_add_epi32(px, half), 16));
    const __m128i sy = _mm_sub_epi32(_mm_set1_epi32(kScreenCentreY), _mm_srai_epi32(_mm_add_epi32(py, half), 16));
    const __m128i points = _mm_or_si128(_mm_and_si128(sx, _mm_set1_epi32(0xffff)), _mm_slli_epi32(sy, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(screen + i), points);
  }
  // The compiler leaves the upper halves dirty here, which would slow every
  // SSE instruction of the scalar code that follows.
  _mm256_zeroupper();
  return i + ProjectScalar(eye + i, lens, projected + i, screen + i, count - i);
}

#endif

struct Kernels {
  int (*untilNear)(const Matrix&, const Vertex*, Vertex*, int, Fixed);
  int (*all)(const Matrix&, const Vertex*, Vertex*, int, Fixed);
  int (*project)(const Vertex*, Fixed, Vertex*, ScreenPoint*, int);
};

Kernels KernelsOf(VertexKernel kernel) {
#if defined(__x86_64__)
  if (kernel == VertexKernel::Avx2)
    return {TransformAvx2<NearStop::AtNearLimit>, TransformAvx2<NearStop::Never>, ProjectAvx2};
#endif
  (void)kernel;
  return {TransformScalar<NearStop::AtNearLimit>, TransformScalar<NearStop::Never>, ProjectScalar};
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
    case VertexKernel::Avx2: return CpuHasAvx2();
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

int ProjectUntilOffScreen(const Vertex* eye, Fixed lens, Vertex* projected, ScreenPoint* screen, int count) {
  return Active().project(eye, lens, projected, screen, count);
}
