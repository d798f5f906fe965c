#include "raster/polygon.h"

#include <algorithm>

#include "platform/cpu_features.h"
#include "raster/row_moves.h"

namespace {

constexpr int kRowBytes = 320;

// Corner arithmetic is 16-bit: sums and differences wrap as the registers do.
int16_t Wrap16(int value) { return static_cast<int16_t>(value); }
int16_t Difference16(int16_t a, int16_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}

// The corner after or before corner i of a list of count corners. Corners
// is the count when it is known in advance, quads being nearly every face,
// or 0 for a list of any length: the same corners, in fewer instructions.
template <int Corners>
int NextCorner(int i, int count) {
  if constexpr (Corners > 0) return static_cast<int>((static_cast<unsigned>(i) + 1u) % Corners);
  return i + 1 == count ? 0 : i + 1;
}

template <int Corners>
int PreviousCorner(int i, int count) {
  if constexpr (Corners > 0) return static_cast<int>((static_cast<unsigned>(i) + Corners - 1u) % Corners);
  return i == 0 ? count - 1 : i - 1;
}

// Sign of the turn at the top corner: negative when the corner after the
// top run lies to the left (y points down).
int32_t TopTurn(const ScreenPoint& top, const ScreenPoint& after, const ScreenPoint& before) {
  const int32_t d1x = Difference16(after.x, top.x), d1y = Difference16(after.y, top.y);
  const int32_t d2x = Difference16(before.x, top.x), d2y = Difference16(before.y, top.y);
  return d1x * d2y - d1y * d2x;  // each product within 2^30: no overflow
}

// An edge's column is walked as a 32.32 fixed-point number, so a row costs
// one addition. The step need only be within 1.25 of dx 2^32 / dy: by row
// k < 32767 the walk then strays less than 40958 units of 2^-32 from
// x0 + k dx / dy. Started at x0 + 1 - 2^-16, a quotient that is whole stays
// 65536 +- 40958 units short of the next column, while one with a fraction
// has at least 2^32 / dy >= 131076 units of it, enough to reach that column:
// the whole part on row k is exactly ceil(x0 + k dx / dy).
constexpr int64_t kColumnOne = int64_t{1} << 32;
constexpr int64_t kEdgeStartBias = kColumnOne - (int64_t{1} << 16);

// Edges up to kTabledHeight rows high, nearly all of a face's, take their
// step from 2^48 / dy rounded, without a division: (dx 2^48 / dy) / 2^16
// is within 2^15 x 0.5 / 2^16 of dx 2^32 / dy, and the shift's rounding
// down adds less than 1 more. The product stays within 64 bits.
constexpr int kTabledHeight = 256;

struct StepTable {
  int64_t perDx[kTabledHeight + 1];
};

constexpr StepTable MakeStepTable() {
  StepTable table{};
  for (int64_t dy = 1; dy <= kTabledHeight; ++dy) table.perDx[dy] = ((int64_t{1} << 48) + dy / 2) / dy;
  return table;
}

constexpr StepTable kSteps = MakeStepTable();

int64_t StepPerRow(int16_t dx, int16_t dy) {
  if (dy <= kTabledHeight) return (int64_t{dx} * kSteps.perDx[dy]) >> 16;
  return int64_t{dx} * kColumnOne / dy;
}

// The column as a 16-bit register would hold it.
int16_t ColumnOf(int64_t walked) { return static_cast<int16_t>(walked >> 32); }

// One boundary, taken edge by edge from the top run to the bottom corner.
// Its rows are numbered in the order it records them: an edge that rises or
// runs level records none, so in a list that is not convex a row's number
// need not be its height below the top.
struct Boundary {
  const ScreenPoint* corners;
  int count;
  int corner;  // where the next edge starts
  int bottom;
  bool forward;
  int16_t xShift;
  int skipFirst;   // the first edge's top row is not recorded when 1
  int endRow = 0;  // one past the last row of the edge in hand
  int64_t x = 0;   // the column of the next row to fill
  int64_t step = 0;
};

// Moves on to the edge that records row, its column on that row in x, and
// gives false when the boundary reaches the bottom corner first. Rows above
// row are jumped over, not walked. Inlined where it is used, so that the
// boundaries stay in registers.
template <int Corners>
[[gnu::always_inline]] inline bool ReachRow(Boundary& b, int row) {
  while (row >= b.endRow) {
    if (b.corner == b.bottom) return false;
    const ScreenPoint& from = b.corners[b.corner];
    b.corner = b.forward ? NextCorner<Corners>(b.corner, b.count) : PreviousCorner<Corners>(b.corner, b.count);
    const ScreenPoint& to = b.corners[b.corner];
    const int skip = b.skipFirst;
    b.skipFirst = 0;
    const int16_t dy = Difference16(to.y, from.y);
    if (dy <= 0) continue;
    const int edgeFirstRow = b.endRow;
    b.endRow += dy - skip;
    if (row >= b.endRow) continue;
    const int16_t x0 = Wrap16(from.x + b.xShift);
    b.step = StepPerRow(Difference16(Wrap16(to.x + b.xShift), x0), dy);
    b.x = int64_t{x0} * kColumnOne + kEdgeStartBias + (row - edgeFirstRow + skip) * b.step;
  }
  return true;
}

// How a row's run is written. Portable16Runs: the 16-byte vectors of every
// target.
struct Portable16Runs {
  using Ink = Bytes16;
  static Ink Splat(uint8_t colour) { return Splat16(colour); }
  static void Fill(uint8_t* row, int l, int r, Ink ink) { FillClippedRun(row, l, r, ink); }
};

#if defined(__x86_64__)
// Avx2Runs: the 32-byte vectors of AVX2.
struct Avx2Runs {
  using Ink = uint8_t;
  static Ink Splat(uint8_t colour) { return colour; }
  __attribute__((target("avx2"))) static void Fill(uint8_t* row, int l, int r, Ink colour) {
    FillClippedRunAvx2(row, l, r, colour);
  }
};

// Avx512Runs: the masked 64-byte stores of AVX-512BW.
struct Avx512Runs {
  using Ink = uint8_t;
  static Ink Splat(uint8_t colour) { return colour; }
  __attribute__((target("avx512bw"))) static void Fill(uint8_t* row, int l, int r, Ink colour) {
    FillClippedRunAvx512(row, l, r, colour);
  }
};
#endif

template <class Runs, int Corners>
[[gnu::always_inline]] inline void FillCorners(const PointList& points, int16_t colour, int16_t xOffset,
                                               int16_t yOffset, uint8_t* renderTarget) {
  const int count = Corners > 0 ? Corners : points.Count;
  if (count <= 0) return;
  const ScreenPoint* corner = points.Points;

  int top = 0, bottom = 0;
  for (int i = 1; i < count; ++i) {
    if (corner[i].y < corner[top].y) top = i;
    if (corner[i].y > corner[bottom].y) bottom = i;
  }
  const int16_t minY = corner[top].y, maxY = corner[bottom].y;
  if (minY == maxY) return;

  // The run of corners along the top row, as far as it reaches either way.
  int forwardEnd = top, backwardEnd = top;
  while (corner[NextCorner<Corners>(forwardEnd, count)].y == minY) forwardEnd = NextCorner<Corners>(forwardEnd, count);
  while (corner[PreviousCorner<Corners>(backwardEnd, count)].y == minY)
    backwardEnd = PreviousCorner<Corners>(backwardEnd, count);

  const int flatTop = corner[backwardEnd].x != corner[forwardEnd].x ? 1 : 0;
  const bool leftWalksForward = flatTop ? corner[backwardEnd].x > corner[forwardEnd].x
                                        : TopTurn(corner[backwardEnd], corner[NextCorner<Corners>(forwardEnd, count)],
                                                  corner[PreviousCorner<Corners>(backwardEnd, count)]) < 0;

  const int16_t rowCount = Wrap16(maxY - minY - 1 + flatTop);
  if (rowCount <= 0) return;
  const int16_t firstRow = Wrap16(yOffset + minY + 1 - flatTop);

  // Only the rows inside the clip window are walked.
  const int firstShown = std::max(0, ClipWindow.Top - firstRow);
  const int endShown = std::min<int>(rowCount, ClipWindow.Bottom - firstRow);
  if (firstShown >= endShown) return;

  // The right boundary is walked one column to the left, so that its column
  // is the last one filled rather than the first one left alone.
  const int skipFirst = 1 - flatTop;
  Boundary left{corner,  count,    leftWalksForward ? forwardEnd : backwardEnd, bottom, leftWalksForward,
                xOffset, skipFirst};
  Boundary right{
      corner,   count, leftWalksForward ? backwardEnd : forwardEnd, bottom, !leftWalksForward, Wrap16(xOffset - 1),
      skipFirst};

  const typename Runs::Ink ink = Runs::Splat(static_cast<uint8_t>(colour));
  uint8_t* line = renderTarget + kRowBytes * (firstRow + firstShown);
  for (int row = firstShown; row < endShown;) {
    // Rows one boundary leaves unrecorded (only in lists that are not
    // convex, or whose corners lie 32768 rows apart) stay empty.
    if (!ReachRow<Corners>(left, row) || !ReachRow<Corners>(right, row)) return;
    const int stop = std::min({left.endRow, right.endRow, endShown});
    int64_t lx = left.x, rx = right.x;
    const int64_t ls = left.step, rs = right.step;
    for (; row < stop; ++row, line += kRowBytes) {
      const int l = std::max<int>(ColumnOf(lx), ClipWindow.Left);
      const int r = std::min<int>(ColumnOf(rx), ClipWindow.Right - 1);
      lx += ls;
      rx += rs;
      if (r >= l) Runs::Fill(line, l, r, ink);
    }
    left.x = lx;
    right.x = rx;
  }
}

// Quads, nearly every face, take a copy of the fill made for four corners.
template <class Runs>
[[gnu::always_inline]] inline void FillPolygonWith(const PointList& points, int16_t colour, int16_t xOffset,
                                                   int16_t yOffset, uint8_t* renderTarget) {
  if (points.Count == 4) FillCorners<Runs, 4>(points, colour, xOffset, yOffset, renderTarget);
  else FillCorners<Runs, 0>(points, colour, xOffset, yOffset, renderTarget);
}

using Filler = void (*)(const PointList&, int16_t, int16_t, int16_t, uint8_t*);

void FillPortable(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset, uint8_t* renderTarget) {
  FillPolygonWith<Portable16Runs>(points, colour, xOffset, yOffset, renderTarget);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void FillAvx2(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset,
                                              uint8_t* renderTarget) {
  FillPolygonWith<Avx2Runs>(points, colour, xOffset, yOffset, renderTarget);
}

__attribute__((target("avx512bw"))) void FillAvx512(const PointList& points, int16_t colour, int16_t xOffset,
                                                    int16_t yOffset, uint8_t* renderTarget) {
  FillPolygonWith<Avx512Runs>(points, colour, xOffset, yOffset, renderTarget);
}
#endif

Filler FillerOf(FillKernel kernel) {
#if defined(__x86_64__)
  if (kernel == FillKernel::Avx2) return FillAvx2;
  if (kernel == FillKernel::Avx512) return FillAvx512;
#endif
  (void)kernel;
  return FillPortable;
}

Filler activeFiller = FillerOf(FastestFillKernel());

}  // namespace

bool FillKernelAvailable(FillKernel kernel) {
  switch (kernel) {
    case FillKernel::Portable: return true;
    case FillKernel::Avx2: return CpuHasAvx2();
    case FillKernel::Avx512: return CpuHasAvx512bw();
  }
  return false;
}

FillKernel FastestFillKernel() {
  for (FillKernel kernel : {FillKernel::Avx512, FillKernel::Avx2})
    if (FillKernelAvailable(kernel)) return kernel;
  return FillKernel::Portable;
}

bool UseFillKernel(FillKernel kernel) {
  if (!FillKernelAvailable(kernel)) return false;
  activeFiller = FillerOf(kernel);
  return true;
}

void FillPolygon(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset, uint8_t* renderTarget) {
  activeFiller(points, colour, xOffset, yOffset, renderTarget);
}
