#include "geometry/fixed.h"

#include <cmath>

namespace {

constexpr double kTwoTo32 = 4294967296.0;

// The low 32 bits of trunc(x), as the two's-complement pattern a 32-bit
// register would hold. NaN and infinities have no integer part: 0.
uint32_t LowBitsOfTruncation(double x) {
  if (!std::isfinite(x)) return 0;
  double t = std::fmod(std::trunc(x), kTwoTo32);  // exact, sign of x
  if (t < 0.0) t += kTwoTo32;                     // exact: |t| < 2^32
  return static_cast<uint32_t>(t);
}

}  // namespace

Fixed DoubleToFixed(double x) { return static_cast<Fixed>(LowBitsOfTruncation(x * 65536.0 + 0.5)); }

int32_t TruncToInt32(double x) { return static_cast<int32_t>(LowBitsOfTruncation(x)); }

int16_t TruncToInt16(double x) { return static_cast<int16_t>(LowBitsOfTruncation(x)); }

void CosSin(Angle angle, Fixed& cosine, Fixed& sine) {
  int n = angle;
  while (n < 0) n += 3600;
  while (n > 3600) n -= 3600;
  const Fixed* t = CosineTable;
  if (n <= 900) {
    cosine = t[n];
    sine = t[900 - n];
  } else if (n <= 1800) {
    cosine = FixedNeg(t[1800 - n]);
    sine = t[n - 900];
  } else if (n < 2700) {
    cosine = FixedNeg(t[n - 1800]);
    sine = FixedNeg(t[2700 - n]);
  } else {
    cosine = t[3600 - n];
    sine = FixedNeg(t[n - 2700]);
  }
}
