// The projection's division by depth without a 64-bit divide: a quotient
// from a double reciprocal that x and y share, made exact by its remainder.
#pragma once

#include <cstdint>

#include "geometry/fixed.h"

// (offset * 65536) / z truncated toward zero, for any z < 0, given
// reciprocal = 1.0 / z. The double quotient lies within |offset * 65536 / z|
// 2^-52 <= 2^-5 / |z| of the true one (two roundings of 2^-53 each), while
// a true quotient that is not whole lies at least 1 / |z| from every whole
// number. So truncating the double can go wrong only for a whole quotient
// that the double falls just short of: one too small in size, which leaves
// a remainder of the whole depth.
inline int64_t QuotientByDepth(Fixed offset, Fixed z, double reciprocal) {
  const int64_t dividend = int64_t{offset} * 65536;
  const int64_t depth = z;
  int64_t quotient = static_cast<int64_t>(static_cast<double>(dividend) * reciprocal);
  const int64_t remainder = dividend - quotient * depth;
  if (remainder == -depth) --quotient;      // a dividend of z's opposite sign: the quotient is negative
  else if (remainder == depth) ++quotient;  // of z's sign: positive
  return quotient;
}
