/*
 * These tests fix the exact results of the 16.16 fixed-point helpers, in which 65536 stands for 1,
 * down to the last bit. Each table row goes through one function: multiplication rounds, division
 * truncates toward zero, and conversions from double truncate as well. Results too large for the
 * target type keep their low bits, and division by zero, NaN and infinities give 0. Rows are
 * therefore chosen at rounding limits and just past the range of the type, where a change of
 * method would first show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/fixed.h"

namespace {

// Operands and result are raw Fixed values, so 163840 means 2.5.
struct BinaryCase {
  Fixed a, b, expected;
};

class FixedMulTest : public testing::TestWithParam<BinaryCase> {};

// The 64-bit product gets 32768 added and is shifted right by 16, which rounds down. For -1 *
// 32769 that is -32769 + 32768 = -1, shifted to -1; for -1 * 32768 the sum is 0, so the half goes
// upward.
TEST_P(FixedMulTest, RoundsHalvesUpwardAndWraps) {
  const BinaryCase& c = GetParam();
  EXPECT_EQ(FixedMul(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Corners, FixedMulTest,
                         testing::Values(BinaryCase{65536, 65536, 65536},          // 1 * 1
                                         BinaryCase{-65536, 32768, -32768},        // -1 * 0.5
                                         BinaryCase{-1, 32769, -1},                // just past a half, negative
                                         BinaryCase{1, 32768, 1},                  // exact half rounds up
                                         BinaryCase{-1, 32768, 0},                 // exact half toward +infinity
                                         BinaryCase{1, 32767, 0},                  // just below a half
                                         BinaryCase{-3, -65536, 3},                // two negatives
                                         BinaryCase{256 * 65536, 256 * 65536, 0},  // 2^32 wraps to 0
                                         BinaryCase{200 * 65536, 200 * 65536, -1673527296},  // 40000 low 32 bits
                                         BinaryCase{INT32_MIN, INT32_MIN, 0},                // 2^46 has no low bits
                                         BinaryCase{INT32_MIN, 65536, INT32_MIN}));

class FixedDivTest : public testing::TestWithParam<BinaryCase> {};

// The dividend is scaled by 65536 before the division. -196608 * 65536 / 163840 is -78643.2 and
// loses its fraction; 1 over 131072 is half a step and becomes 0 with either sign. The scaled
// value needs 64 bits: 65537 over 1 is 2^32 + 65536, of which 65536 remains.
TEST_P(FixedDivTest, TruncatesTowardZero) {
  const BinaryCase& c = GetParam();
  EXPECT_EQ(FixedDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Corners, FixedDivTest,
                         testing::Values(BinaryCase{163840, 163840, 65536},    // 2.5 / 2.5
                                         BinaryCase{327680, 163840, 131072},   // 5.0 / 2.5
                                         BinaryCase{-196608, 163840, -78643},  // -1.2 truncated, not -78644
                                         BinaryCase{196608, 163840, 78643}, BinaryCase{65536, 131072, 32768},
                                         BinaryCase{1, 131072, 0}, BinaryCase{-1, 131072, 0},
                                         BinaryCase{-65536, -131072, 32768},
                                         // Out of the domain callers keep to, still defined:
                                         BinaryCase{65536, 0, 0},         // division by zero gives 0
                                         BinaryCase{65537, 1, 65536},     // quotient beyond 32 bits: low bits
                                         BinaryCase{INT32_MIN, -1, 0}));  // 2^47, no low bits

// Signed overflow is undefined in C++, so the wrapped results expected here cannot be left to
// plain int arithmetic.
TEST(FixedHelpersTest, SumsAndNegationWrap) {
  EXPECT_EQ(FixedAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(FixedSub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(FixedNeg(INT32_MIN), INT32_MIN);
  EXPECT_EQ(FixedFromInt(-3), -196608);
  EXPECT_EQ(FixedFromInt(40000), -1673527296);
  EXPECT_EQ(FixedIntPart(-32768), -1);  // -0.5 rounds toward minus infinity
  EXPECT_EQ(FixedIntPart(0x12345678), 0x1234);
  // -32769 * 65536 wraps to 0x7FFF0000, whose upper half is 32767.
  EXPECT_EQ(FixedIntPart(FixedFromInt(-32769)), 32767);  // low 16 bits
  EXPECT_EQ(FixedToDouble(-98304), -1.5);
}

// Shared by the three conversions from double; the 16-bit results fit in the wider field too.
struct ConversionCase {
  double x;
  int32_t expected;
};

// Converting NaN, an infinity or an out-of-range double to an integer with a plain cast is
// undefined, so these inputs need a result of their own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class DoubleToFixedTest : public testing::TestWithParam<ConversionCase> {};

// The value computed is x * 65536 + 0.5 with the fraction cut off. The bias rounds positive values
// to the nearest step but moves negative ones toward zero: -2.0 gives -131071.5 and then -131071,
// one step short of -131072.
TEST_P(DoubleToFixedTest, TruncatesWithHalfStepBias) {
  EXPECT_EQ(DoubleToFixed(GetParam().x), GetParam().expected) << GetParam().x;
}

// 1e300 gives 0 because a double of that size is a multiple of 2^32, so its low 32 bits are all
// zero.
INSTANTIATE_TEST_SUITE_P(
    Corners, DoubleToFixedTest,
    testing::Values(ConversionCase{0.5, 32768}, ConversionCase{1.0, 65536}, ConversionCase{-0.00001, 0},
                    ConversionCase{-2.0, -131071},                                        // bias truncated toward zero
                    ConversionCase{0.5 / 65536, 1},                                       // half a step rounds up
                    ConversionCase{-0.5 / 65536, 0}, ConversionCase{-1.7 / 65536, -1},    // asymmetric for negatives
                    ConversionCase{-0.2 / 65536, 0}, ConversionCase{32768.0, INT32_MIN},  // 2^31 wraps
                    ConversionCase{65536.0, 0},                                           // 2^32 wraps to 0
                    ConversionCase{-32768.0, -2147483647},
                    ConversionCase{1099511627779.0, 196608},  // (2^40 + 3) keeps 3.0
                    ConversionCase{-1099511627779.0, -196608}, ConversionCase{1e300, 0}, ConversionCase{-1e300, 0},
                    ConversionCase{kNaN, 0}, ConversionCase{kInf, 0}, ConversionCase{-kInf, 0}));

class TruncToInt32Test : public testing::TestWithParam<ConversionCase> {};

// The fraction goes first, toward zero, and the low bits are taken afterwards, so -4294967301
// keeps its sign and gives -5.
TEST_P(TruncToInt32Test, TruncatesAndKeepsLow32Bits) {
  EXPECT_EQ(TruncToInt32(GetParam().x), GetParam().expected) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Corners, TruncToInt32Test,
                         testing::Values(ConversionCase{2.9, 2}, ConversionCase{-2.9, -2}, ConversionCase{-0.9, 0},
                                         ConversionCase{2147483648.0, INT32_MIN},
                                         ConversionCase{4294967301.0, 5},  // 2^32 + 5
                                         ConversionCase{-4294967301.0, -5},
                                         ConversionCase{1e20, 1661992960},  // 10^20 mod 2^32
                                         ConversionCase{kNaN, 0}, ConversionCase{kInf, 0}, ConversionCase{-kInf, 0}));

class TruncToInt16Test : public testing::TestWithParam<ConversionCase> {};

// -32769 has the low bits 0x7FFF and turns into 32767. 1e20 gives 0 here but not in the 32-bit
// conversion, as only its lowest 20 bits are zero.
TEST_P(TruncToInt16Test, TruncatesAndKeepsLow16Bits) {
  EXPECT_EQ(TruncToInt16(GetParam().x), GetParam().expected) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Corners, TruncToInt16Test,
                         testing::Values(ConversionCase{-1.5, -1}, ConversionCase{899.99, 899},
                                         ConversionCase{32768.0, -32768}, ConversionCase{-32769.0, 32767},
                                         ConversionCase{65537.9, 1}, ConversionCase{-65537.9, -1},
                                         ConversionCase{1e20, 0},  // 2^20 divides 10^20
                                         ConversionCase{kNaN, 0}, ConversionCase{-kInf, 0}));

}  // namespace
