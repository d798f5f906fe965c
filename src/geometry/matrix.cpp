#include "geometry/matrix.h"

const int16_t IdentityTable[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void MakeIdentity(Matrix& matrix) {
  for (int i = 0; i < 16; ++i) matrix[i] = FixedFromInt(IdentityTable[i]);
}

namespace {

// Rows `first` and `second` of the rotation part become
//   first'  = c * first + upperSine * second
//   second' = lowerSine * first + c * second
// with the two sines as the axis matrix holds them, the one it writes -s
// already negated. All six values are formed before any is stored.
void RotateRows(Matrix& m, int first, int second, Fixed c, Fixed upperSine, Fixed lowerSine) {
  Fixed a[3], b[3];
  for (int j = 0; j < 3; ++j) {
    a[j] = FixedAdd(FixedMul(c, m.at(first, j)), FixedMul(upperSine, m.at(second, j)));
    b[j] = FixedAdd(FixedMul(lowerSine, m.at(first, j)), FixedMul(c, m.at(second, j)));
  }
  for (int j = 0; j < 3; ++j) {
    m.at(first, j) = a[j];
    m.at(second, j) = b[j];
  }
}

}  // namespace

void RotateX(Matrix& m, Angle angle) {
  Fixed c, s;
  CosSin(angle, c, s);
  RotateRows(m, 1, 2, c, FixedNeg(s), s);
}

void RotateY(Matrix& m, Angle angle) {
  Fixed c, s;
  CosSin(angle, c, s);
  RotateRows(m, 0, 2, c, s, FixedNeg(s));
}

void RotateZ(Matrix& m, Angle angle) {
  Fixed c, s;
  CosSin(angle, c, s);
  RotateRows(m, 0, 1, c, FixedNeg(s), s);
}

void SetRotation(Matrix& m, Angle a, Angle b, Angle c) {
  Fixed ca, sa, cb, sb, cc, sc;
  CosSin(a, ca, sa);
  CosSin(b, cb, sb);
  CosSin(c, cc, sc);
  const Fixed t1 = FixedMul(sb, sc);
  const Fixed t2 = FixedMul(sa, sb);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) m.at(row, col) = 0;
  m.at(0, 0) = FixedMul(cb, cc);
  m.at(0, 1) = FixedMul(cb, sc);
  m.at(0, 2) = FixedNeg(sb);
  m.at(1, 0) = FixedAdd(FixedMul(t2, cc), FixedMul(ca, FixedNeg(sc)));
  m.at(1, 1) = FixedAdd(FixedMul(t2, sc), FixedMul(ca, cc));
  m.at(1, 2) = FixedMul(sa, cb);
  m.at(2, 0) = FixedAdd(FixedMul(FixedNeg(sa), FixedNeg(sc)), FixedMul(cc, FixedMul(ca, sb)));
  m.at(2, 1) = FixedAdd(FixedMul(ca, t1), FixedMul(FixedNeg(sa), cc));
  m.at(2, 2) = FixedMul(ca, cb);
}
