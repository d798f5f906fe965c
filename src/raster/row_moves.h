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
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};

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
