// The vertex loops of the transform, model space to eye space and eye space
// to the screen, each in two kernels that give the same bits: a scalar one
// every build has, and an AVX2 one chosen at run time where the processor
// has it.
#pragma once

#include "geometry/matrix.h"
#include "geometry/screen_point.h"

enum class VertexKernel { Scalar, Avx2 };

// Whether this build, on this processor, can run the kernel.
bool VertexKernelAvailable(VertexKernel kernel);

// From now on the transforms use kernel, if it is available (otherwise
// nothing changes and the answer is false). The fastest one is in use until
// this is called.
bool UseVertexKernel(VertexKernel kernel);

// destination[i] := m x source[i] for i = 0, 1, ... in order (w neither read
// nor written), stopping after the first vertex whose eye-space z is at or
// above nearLimit. Gives that vertex's index, or count when there is none;
// the destinations after it are left as they were.
int TransformUntilNear(const Matrix& m, const Vertex* source, Vertex* destination, int count, Fixed nearLimit);

// destination[i] := m x source[i] for every i < count.
void TransformVertices(const Matrix& m, const Vertex* source, Vertex* destination, int count);

// For i = 0, 1, ... in order, from eye-space vertices in front of the near
// limit, through a lens of lens pixels per unit at unit distance: x and y of
// projected[i] the vertex on the screen plane, its z the depth (w neither
// read nor written), and screen[i] its pixel. Stops at the first vertex
// whose projection leaves the Fixed range (nothing of it written) or that
// lies too far off the centre to be drawn (its projected x, y and z
// written, not its pixel), and gives its index; count when there is none.
int ProjectUntilOffScreen(const Vertex* eye, Fixed lens, Vertex* projected, ScreenPoint* screen, int count);
