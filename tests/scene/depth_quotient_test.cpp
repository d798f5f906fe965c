// The projection's quotient against the 64-bit division it replaces, on
// random and on exact or nearly exact quotients, where a double reciprocal
// alone would land one off.
#include "scene/depth_quotient.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

int64_t Divided(Fixed offset, Fixed z) { return (int64_t{offset} * 65536) / z; }

void ExpectQuotient(Fixed offset, Fixed z) {
  ASSERT_EQ(QuotientByDepth(offset, z, 1.0 / z), Divided(offset, z)) << offset << " / " << z;
}

TEST(DepthQuotient, MatchesTheDivisionAtTheEndsOfTheRange) {
  constexpr Fixed kMin = std::numeric_limits<Fixed>::min(), kMax = std::numeric_limits<Fixed>::max();
  for (Fixed z : {-1, -2, -3, -65536, -655361, -1000000007, kMin + 1, kMin})
    for (Fixed offset : {0, 1, -1, 65535, -65536, kMax, kMin, kMax - 1, kMin + 1}) ExpectQuotient(offset, z);
}

TEST(DepthQuotient, MatchesTheDivisionOnRandomOffsetsAndDepths) {
  std::mt19937 engine(21);
  for (int i = 0; i < 1000000; ++i) {
    const auto offset = static_cast<Fixed>(engine());
    // Depths of every size, most of them as far as the scene reaches.
    const auto z = -static_cast<Fixed>(engine() >> (1 + engine() % 31)) - 1;
    ExpectQuotient(offset, z);
  }
}

TEST(DepthQuotient, MatchesTheDivisionNextToWholeQuotients) {
  std::mt19937 engine(22);
  for (int i = 0; i < 300000; ++i) {
    // z a whole number of units, so that an offset gives any quotient exactly.
    const int32_t units = static_cast<int32_t>(engine() % 30000) + 1;
    const Fixed z = -units * 65536 / static_cast<int32_t>(1 + engine() % 4);
    const int64_t wanted = static_cast<int64_t>(engine() % 4000000) - 2000000;
    const int64_t exact = wanted * z / 65536;  // an offset close to one whose quotient is whole
    for (int64_t nudge = -1; nudge <= 1; ++nudge) {
      const int64_t offset = exact + nudge;
      if (offset < std::numeric_limits<Fixed>::min() || offset > std::numeric_limits<Fixed>::max()) continue;
      ExpectQuotient(static_cast<Fixed>(offset), z);
    }
  }
}

}  // namespace
