// Moves and fills of whole frame rows and of the filler's runs, sixteen
// bytes at a time in the compiler's portable vectors. A library memcpy or
// memset of a few hundred bytes compiles to a string instruction whose
// start-up costs about as much as the move itself; these stay plain loads
// and stores on every target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "raster/polygon.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using Bytes16 = int8_t __attribute__((vector_size(16)));
constexpr int kBytes16 = 16;

inline Bytes16 Load16(const uint8_t* from) {
  Bytes16 bytes;
  std::memcpy(&bytes, from, kBytes16);
  return bytes;
}

inline void Store16(uint8_t* to, Bytes16 bytes) { std::memcpy(to, &bytes, kBytes16); }

inline Bytes16 Splat16(uint8_t value) { return Bytes16{} + static_cast<int8_t>(value); }

// Bytes must be a multiple of 16; the two rows must not overlap.
template <int Bytes>
inline void CopyRow(uint8_t* to, const uint8_t* from) {
  static_assert(Bytes % kBytes16 == 0, "whole 16-byte blocks");
#pragma GCC unroll 64
  for (int i = 0; i < Bytes; i += kBytes16) Store16(to + i, Load16(from + i));
}

template <int Bytes>
inline void FillRow(uint8_t* to, Bytes16 value) {
  static_assert(Bytes % kBytes16 == 0, "whole 16-byte blocks");
#pragma GCC unroll 64
  for (int i = 0; i < Bytes; i += kBytes16) Store16(to + i, value);
}

// Sixteen set bytes then sixteen clear ones: the 16 bytes from 16 - n on
// have their first n bytes set.
alignas(32) inline constexpr int8_t kFirstBytesSet[2 * kBytes16] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

inline Bytes16 FirstBytesSet(int n) {
  Bytes16 mask;
  std::memcpy(&mask, kFirstBytesSet + kBytes16 - n, kBytes16);
  return mask;
}

// Writes columns l to r of one row, l <= r, both inside the clip window.
inline void FillClippedRun(uint8_t* row, int l, int r, Bytes16 ink) {
  if (r - l < kBytes16) {
    // A short run is one 16-byte read, blend and write back, placed so that
    // it never reaches past the window's last column: the same work for any
    // length, so nothing for a branch to mispredict.
    const int start = std::min(l, ClipWindow.Right - kBytes16);
    const Bytes16 inRun = FirstBytesSet(r + 1 - start) & ~FirstBytesSet(l - start);
    Store16(row + start, (Load16(row + start) & ~inRun) | (ink & inRun));
    return;
  }
  // A longer run: whole 16-byte stores, the last one ending on its last byte.
  uint8_t* const last = row + r + 1 - kBytes16;
  for (uint8_t* p = row + l; p < last; p += kBytes16) Store16(p, ink);
  Store16(last, ink);
}

#if defined(__x86_64__)
// Thirty-two set bytes then thirty-two clear ones: the 32 bytes from 32 - n
// on have their first n bytes set.
constexpr int kBytes32 = 32;
alignas(64) inline constexpr uint8_t kFirst32BytesSet[2 * kBytes32] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

// FillClippedRun in the 32-byte vectors of AVX2, for processors that have
// them: a run of up to 32 pixels, most rows of a face, is one 32-byte read,
// blend and write back placed inside the window's columns; a longer one is
// 32-byte stores, the last ending on its last byte.
__attribute__((target("avx2"))) inline void FillClippedRunAvx2(uint8_t* row, int l, int r, uint8_t colour) {
  const __m256i ink = _mm256_set1_epi8(static_cast<char>(colour));
  if (r - l < kBytes32) {
    const int start = std::min(l, ClipWindow.Right - kBytes32);
    const uint8_t* const firstSet = kFirst32BytesSet + kBytes32;  // less n: the first n bytes set
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firstSet - (l - start)));
    const __m256i through = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firstSet - (r + 1 - start)));
    __m256i* const at = reinterpret_cast<__m256i*>(row + start);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), ink, _mm256_andnot_si256(before, through)));
    return;
  }
  uint8_t* const last = row + r + 1 - kBytes32;
  for (uint8_t* p = row + l; p < last; p += kBytes32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), ink);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), ink);
}

// FillClippedRun in the 64-byte vectors of AVX-512BW: a run of up to 64
// pixels is one store that writes only the run's bytes, wherever it lies,
// with nothing read back; a longer one is 64-byte stores, the last ending
// on its last byte.
constexpr int kBytes64 = 64;

__attribute__((target("avx512bw"))) inline void FillClippedRunAvx512(uint8_t* row, int l, int r, uint8_t colour) {
  const __m512i ink = _mm512_set1_epi8(static_cast<char>(colour));
  const int length = r + 1 - l;
  if (length <= kBytes64) [[likely]] {
    const __mmask64 inRun = ~uint64_t{0} >> (kBytes64 - length);
    _mm512_mask_storeu_epi8(row + l, inRun, ink);
    return;
  }
  uint8_t* const last = row + r + 1 - kBytes64;
  for (uint8_t* p = row + l; p < last; p += kBytes64) _mm512_storeu_si512(p, ink);
  _mm512_storeu_si512(last, ink);
}
#endif
