// 4x4 Fixed matrices (row-major, applied to column vectors, translation in
// elements 3, 7, 11) and the operations that place objects and the view.
// Every product is FixedMul, rounded term by term before the terms are summed.
#pragma once

#include "geometry/fixed.h"

struct Vertex {
  Fixed x = 0, y = 0, z = 0, w = kFixedOne;
};

struct Matrix {
  Fixed m[16] = {};
  Fixed& operator[](int i) { return m[i]; }
  const Fixed& operator[](int i) const { return m[i]; }
  Fixed& at(int row, int col) { return m[row * 4 + col]; }
  const Fixed& at(int row, int col) const { return m[row * 4 + col]; }
};

extern const int16_t IdentityTable[16];

// The Fixed identity: 65536 on all four diagonal entries, 0 elsewhere.
void MakeIdentity(Matrix& matrix);

// Rotate the rotation part in place about a world axis; translation and row 3 stay.
void RotateX(Matrix& m, Angle angle);
void RotateY(Matrix& m, Angle angle);
void RotateZ(Matrix& m, Angle angle);

// Overwrite the rotation part from three angles (X by -a, Y by -b, Z by -c)
// and clear elements 12 to 14; column 3 keeps its values.
void SetRotation(Matrix& m, Angle a, Angle b, Angle c);

// The first three entries of row `row` of m times (x, y, z), each product
// rounded before the sum, then `offset` added.
inline Fixed RowTimesColumn(const Matrix& m, int row, Fixed x, Fixed y, Fixed z, Fixed offset) {
  Fixed sum = FixedMul(m.at(row, 0), x);
  sum = FixedAdd(sum, FixedMul(m.at(row, 1), y));
  sum = FixedAdd(sum, FixedMul(m.at(row, 2), z));
  return FixedAdd(sum, offset);
}

// destination.xyz = m x source (w treated as 1, not read, not written).
// source and destination must not be the same storage. Inline, as is the
// product below: they run for every vertex and object of every frame.
inline void TransformVertex(const Matrix& m, const Vertex& source, Vertex& destination) {
  destination.x = RowTimesColumn(m, 0, source.x, source.y, source.z, m.at(0, 3));
  destination.y = RowTimesColumn(m, 1, source.x, source.y, source.z, m.at(1, 3));
  destination.z = RowTimesColumn(m, 2, source.x, source.y, source.z, m.at(2, 3));
}

// Rows 0 to 2 of destination := a x b; row 3 of destination keeps its values.
// destination must not be a or b.
inline void MultiplyMatrix(const Matrix& a, const Matrix& b, Matrix& destination) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      const Fixed translation = j == 3 ? a.at(i, 3) : 0;
      destination.at(i, j) = RowTimesColumn(a, i, b.at(0, j), b.at(1, j), b.at(2, j), translation);
    }
  }
}
