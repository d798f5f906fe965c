// Flat-shaded convex polygon fill, clipped to the fixed ClipWindow.
// A pixel is filled when its integer point lies inside the polygon or on a
// left or top edge, never on a right or bottom edge.
#pragma once

#include <cstdint>

#include "geometry/screen_point.h"

struct PointList {
  int16_t Count = 0;
  const ScreenPoint* Points = nullptr;
};

struct ClipRect {
  int16_t Left, Top, Right, Bottom;  // Left/Top inclusive, Right/Bottom exclusive
};

inline constexpr ClipRect ClipWindow = {12, 8, 316, 200};  // columns 12-315, rows 8-199

// Fills into the 320-wide frame at renderTarget, which must hold rows 0-199
// (it reads and writes back bytes of a row next to a short run, never
// beyond column 315). Needs no memory beyond its own stack.
void FillPolygon(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset, uint8_t* renderTarget);

// How the runs are written: 16-byte vectors on any target, or 32-byte AVX2
// or 64-byte AVX-512BW ones where the processor has them; the widest there
// is is chosen at start. The pixels are the same.
enum class FillKernel { Portable, Avx2, Avx512 };

// Whether this build, on this processor, can run the kernel.
bool FillKernelAvailable(FillKernel kernel);

// The widest kernel this build, on this processor, can run.
FillKernel FastestFillKernel();

// From now on the filler uses kernel, if it is available (otherwise nothing
// changes and the answer is false).
bool UseFillKernel(FillKernel kernel);
