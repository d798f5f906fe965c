// 16.16 fixed-point numbers, angles in tenths of a degree, and the cosine
// table every rotation in the scene is built from. Integer work only: the
// arithmetic wraps in 32 bits by design, written so that it is defined C++.
#pragma once

#include <cstdint>

using Fixed = int32_t;  // value / 65536
using Angle = int16_t;  // tenths of a degree, 3600 a full turn

constexpr Fixed kFixedOne = 65536;

// Wrapping sums: Fixed addition overflows silently, as on the 32-bit target.
constexpr Fixed FixedAdd(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr Fixed FixedSub(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr Fixed FixedNeg(Fixed a) { return static_cast<Fixed>(0u - static_cast<uint32_t>(a)); }

// A whole number as Fixed (n * 65536), low 32 bits kept.
constexpr Fixed FixedFromInt(int32_t n) { return static_cast<Fixed>(static_cast<uint32_t>(n) << 16); }

// floor((a * b + 32768) / 65536), low 32 bits: rounded, halves upward.
// In the header, as the two below: every vertex of every frame goes through them.
constexpr Fixed FixedMul(Fixed a, Fixed b) {
  const int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  return static_cast<Fixed>(static_cast<uint32_t>((product + 0x8000) >> 16));
}

// (a * 65536) / b truncated toward zero, for b != 0 and a quotient inside
// 32 bits, which is the domain callers keep to. Outside it the result is
// still defined: 0 for b == 0, otherwise the low 32 bits of the quotient.
constexpr Fixed FixedDiv(Fixed a, Fixed b) {
  if (b == 0) return 0;
  // |a * 65536| < 2^47, so the 64-bit quotient never overflows, not even
  // for a = INT32_MIN and b = -1; only its low 32 bits are kept.
  const int64_t dividend = static_cast<int64_t>(a) * 65536;
  return static_cast<Fixed>(static_cast<uint32_t>(dividend / b));
}

// Arithmetic shift right by 16 (rounds toward minus infinity), low 16 bits.
constexpr int16_t FixedIntPart(Fixed f) { return static_cast<int16_t>(f >> 16); }

// Exact: the signed integer divided by 65536.0.
constexpr double FixedToDouble(Fixed f) { return static_cast<double>(f) / 65536.0; }

// trunc(x * 65536 + 0.5) keeping the low 32 bits. Defined for every double:
// NaN and infinities give 0, huge values keep the low 32 bits of the
// truncated value (0 once no integer bit is left below 2^32).
Fixed DoubleToFixed(double x);

// Truncation toward zero, keeping the low 32 or 16 bits; NaN and infinities give 0.
int32_t TruncToInt32(double x);
int16_t TruncToInt16(double x);

// Cosine table: entry k is 65536 * cos(k tenths of a degree), rounded.
extern const Fixed CosineTable[901];

// Cosine and sine of any Angle from the table; the cosine is the first output.
void CosSin(Angle angle, Fixed& cosine, Fixed& sine);
