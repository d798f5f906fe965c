#include <gtest/gtest.h>

#include <cstdlib>

#include "geometry/matrix.h"

namespace {

constexpr Fixed One = kFixedOne;

Matrix Identity() {
  Matrix m;
  MakeIdentity(m);
  return m;
}

// A matrix with every element distinct, so a misplaced store shows.
Matrix Filled() {
  Matrix m;
  for (int i = 0; i < 16; ++i) m[i] = (i + 1) * 40503 - 300000;
  return m;
}

void ExpectRotationRows(const Matrix& m, const Fixed (&rows)[3][3]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.at(r, c), rows[r][c]) << "element (" << r << ", " << c << ")";
}

TEST(IdentityMatrixTest, IdentityWhateverItHeld) {
  Matrix m = Filled();
  MakeIdentity(m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? One : 0) << "element " << i;
}

TEST(RotateTest, AngleZeroLeavesMatrixExactly) {
  for (auto rotate : {RotateX, RotateY, RotateZ}) {
    Matrix m = Filled();
    rotate(m, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], Filled()[i]) << "element " << i;
  }
}

TEST(RotateTest, QuarterTurnsOfIdentity) {
  Matrix z = Identity();
  RotateZ(z, 900);
  ExpectRotationRows(z, {{0, -One, 0}, {One, 0, 0}, {0, 0, One}});
  Matrix x = Identity();
  RotateX(x, 900);
  ExpectRotationRows(x, {{One, 0, 0}, {0, 0, -One}, {0, One, 0}});
  Matrix y = Identity();
  RotateY(y, 900);
  ExpectRotationRows(y, {{0, 0, One}, {0, One, 0}, {-One, 0, 0}});
}

TEST(RotateTest, TranslationAndBottomRowUntouched) {
  for (auto rotate : {RotateX, RotateY, RotateZ}) {
    for (Angle angle : {Angle(1), Angle(450), Angle(-1234), Angle(32767)}) {
      Matrix m = Filled();
      rotate(m, angle);
      for (int i : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(m[i], Filled()[i]) << "element " << i;
    }
  }
}

// Rotating reads the old column for both new rows: a rotation that stored
// its first row before computing the second would turn a 45-degree pair
// into something that is no longer a rotation of the column.
TEST(RotateTest, BothRowsFromTheOldColumn) {
  Matrix m = Identity();
  RotateZ(m, 450);
  RotateZ(m, -450);
  ExpectRotationRows(m, {{One, 0, 0}, {0, One, 0}, {0, 0, One}});
}

// sin 45 = cos 45 = 46341 (odd), so with 0.5 in the other row each product
// lands on an exact half: FixedMul(-s, 0.5) = -23170, while -FixedMul(s, 0.5)
// would be -23171.
TEST(RotateTest, NegatedSineMultipliedNotNegatedProduct) {
  Matrix x{};
  x.at(2, 0) = 32768;
  RotateX(x, 450);
  EXPECT_EQ(x.at(1, 0), -23170);
  EXPECT_EQ(x.at(2, 0), 23171);

  Matrix y{};
  y.at(0, 1) = 32768;
  RotateY(y, 450);
  EXPECT_EQ(y.at(0, 1), 23171);
  EXPECT_EQ(y.at(2, 1), -23170);

  Matrix z{};
  z.at(1, 2) = 32768;
  RotateZ(z, 450);
  EXPECT_EQ(z.at(0, 2), -23170);
  EXPECT_EQ(z.at(1, 2), 23171);
}

TEST(SetRotationTest, QuarterTurnAboutYKeepsColumnThree) {
  Matrix m = Filled();
  SetRotation(m, 0, -900, 0);
  ExpectRotationRows(m, {{0, 0, One}, {0, One, 0}, {-One, 0, 0}});
  for (int i : {12, 13, 14}) EXPECT_EQ(m[i], 0) << "element " << i;
  for (int i : {3, 7, 11, 15}) EXPECT_EQ(m[i], Filled()[i]) << "element " << i;
}

TEST(SetRotationTest, ZeroAnglesLevel) {
  Matrix m = Filled();
  SetRotation(m, 0, 0, 0);
  ExpectRotationRows(m, {{One, 0, 0}, {0, One, 0}, {0, 0, One}});
}

// The set-up is the rotation reached from the identity by RotateZ(-c),
// RotateY(-b), RotateX(-a); the two roundings differ by a few steps at most.
TEST(SetRotationTest, AgreesWithTheThreeAxisRotations) {
  const Angle angles[][3] = {{300, 0, 0}, {0, 300, 0}, {0, 0, 300}, {123, -456, 789}, {-1500, 2500, 3599}};
  for (const auto& a : angles) {
    Matrix set{};
    SetRotation(set, a[0], a[1], a[2]);
    Matrix turned = Identity();
    RotateZ(turned, static_cast<Angle>(-a[2]));
    RotateY(turned, static_cast<Angle>(-a[1]));
    RotateX(turned, static_cast<Angle>(-a[0]));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(set.at(r, c) - turned.at(r, c)), 3)
            << "angles " << a[0] << " " << a[1] << " " << a[2] << " element (" << r << ", " << c << ")";
  }
}

TEST(TransformVertexTest, AddsTranslationLeavesW) {
  Matrix m = Identity();
  m[3] = 5 * One;
  m[7] = 6 * One;
  m[11] = 7 * One;
  const Vertex source{1 * One, 2 * One, 3 * One, 999};
  Vertex destination{0, 0, 0, 12345};
  TransformVertex(m, source, destination);
  EXPECT_EQ(destination.x, 6 * One);
  EXPECT_EQ(destination.y, 8 * One);
  EXPECT_EQ(destination.z, 10 * One);
  EXPECT_EQ(destination.w, 12345);
}

// 0.5 * (1/65536) rounds up to one step in each term: two terms give 2,
// where rounding the exact sum once would give 1.
TEST(TransformVertexTest, RoundsEachTermBeforeSumming) {
  Matrix m{};
  m.at(0, 0) = m.at(0, 1) = 32768;
  Vertex destination;
  TransformVertex(m, Vertex{1, 1, 0}, destination);
  EXPECT_EQ(destination.x, 2);
}

Matrix Translation(Fixed x, Fixed y, Fixed z) {
  Matrix m = Identity();
  m[3] = x;
  m[7] = y;
  m[11] = z;
  return m;
}

TEST(MultiplyMatrixTest, TranslationTimesRotation) {
  Matrix rotation = Identity();
  RotateZ(rotation, 900);  // (x, y) -> (-y, x)
  const Matrix translation = Translation(1 * One, 2 * One, 3 * One);

  Matrix d = Filled();
  MultiplyMatrix(translation, rotation, d);
  ExpectRotationRows(d, {{0, -One, 0}, {One, 0, 0}, {0, 0, One}});
  EXPECT_EQ(d[3], 1 * One);
  EXPECT_EQ(d[7], 2 * One);
  EXPECT_EQ(d[11], 3 * One);
  for (int i : {12, 13, 14, 15}) EXPECT_EQ(d[i], Filled()[i]) << "row 3 keeps element " << i;

  MultiplyMatrix(rotation, translation, d);
  ExpectRotationRows(d, {{0, -One, 0}, {One, 0, 0}, {0, 0, One}});
  EXPECT_EQ(d[3], -2 * One);
  EXPECT_EQ(d[7], 1 * One);
  EXPECT_EQ(d[11], 3 * One);
}

TEST(MultiplyMatrixTest, ComposesLikeTwoTransforms) {
  Matrix a = Translation(10 * One, -4 * One, 2 * One);
  RotateX(a, 300);
  Matrix b = Translation(-3 * One, 1 * One, 5 * One);
  RotateY(b, -700);
  Matrix d;
  MultiplyMatrix(a, b, d);
  const Vertex p{2 * One, 3 * One, -One};
  Vertex throughB, twice, once;
  TransformVertex(b, p, throughB);
  TransformVertex(a, throughB, twice);
  TransformVertex(d, p, once);
  EXPECT_NEAR(once.x, twice.x, 8);
  EXPECT_NEAR(once.y, twice.y, 8);
  EXPECT_NEAR(once.z, twice.z, 8);
}

}  // namespace
