#include "raster_polygon/reference_filler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "geometry/int16_arithmetic.h"
#include "platform/platform.h"

namespace {

struct Span {
  int16_t Left = 0, Right = 0;  // first and last column to fill, inclusive
};

struct ReferenceSpanList {
  int16_t RowCount = 0;
  int16_t FirstRow = 0;
  Span* Spans = nullptr;
};

// Corner arithmetic is 16-bit: sums and differences wrap as the registers do.
int16_t Wrap16(int value) { return static_cast<int16_t>(value); }
int NextCorner(int i, int count) { return i + 1 == count ? 0 : i + 1; }
int PreviousCorner(int i, int count) { return i == 0 ? count - 1 : i - 1; }

// Sign of the turn at the top corner: negative when the corner after the
// top run lies to the left (y points down).
int32_t TopTurn(const ScreenPoint& top, const ScreenPoint& after, const ScreenPoint& before) {
  const int32_t d1x = Sub16(after.x, top.x), d1y = Sub16(after.y, top.y);
  const int32_t d2x = Sub16(before.x, top.x), d2y = Sub16(before.y, top.y);
  return d1x * d2y - d1y * d2x;  // each product within 2^30: no overflow
}

// One edge's walk, for a side known when compiled, so that each
// boundary's loop stores straight into its own field.
template <int16_t Span::*Field>
void RecordEdge(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int skipFirst, Span*& cursor, const Span* end) {
  const int16_t dy = Sub16(y1, y0);
  if (dy <= 0) return;
  const int16_t dx = Sub16(x1, x0);
  const int s = dx < 0 ? -1 : 1;
  const uint16_t run = static_cast<uint16_t>(dx < 0 ? -dx : dx);

  // Whole columns per row, and the remainder the error term carries. An
  // edge no wider than it is high steps by the error term alone (vertical
  // and diagonal edges included: it then never or always fires); only a
  // steep-in-x edge needs the division, once.
  int wholeStep = 0;
  int fraction = run;
  if (run > static_cast<uint16_t>(dy)) {
    wholeStep = s * (run / static_cast<uint16_t>(dy));
    fraction = run % static_cast<uint16_t>(dy);
  }
  // Starting a leftward edge's error term at 1 - dy makes its truncation a
  // ceiling too, with the same strict test.
  int e = dx < 0 ? 1 - dy : 0;
  int x = x0;
  // The carry is a mask rather than a branch: for most slopes it fires in
  // no pattern a branch predictor could follow.
  const auto step = [&] {
    x += wholeStep;
    e += fraction;
    const int carry = -static_cast<int>(e > 0);
    x += s & carry;
    e -= dy & carry;
  };

  if (skipFirst) step();
  const int rows = static_cast<int>(std::min<std::ptrdiff_t>(dy - skipFirst, end - cursor));
  for (Span *span = cursor, *last = cursor + rows; span != last; ++span) {
    span->*Field = Wrap16(x);
    step();
  }
  cursor += rows;
}

// Walks one boundary from its start corner to the bottom corner, one edge
// at a time, and returns how many rows it recorded.
template <int16_t Span::*Field>
int WalkBoundary(const PointList& points, int start, bool forward, int bottom, int16_t xShift, int skipFirst,
                 Span* spans, const Span* end) {
  const ScreenPoint* corner = points.Points;
  Span* cursor = spans;
  int previous = start;
  do {
    const int current = forward ? NextCorner(previous, points.Count) : PreviousCorner(previous, points.Count);
    RecordEdge<Field>(Wrap16(corner[previous].x + xShift), corner[previous].y, Wrap16(corner[current].x + xShift),
                      corner[current].y, skipFirst, cursor, end);
    previous = current;
    skipFirst = 0;
  } while (previous != bottom);
  return static_cast<int>(cursor - spans);
}

// Writes n >= 1 bytes of the colour from p, with a few stores that may
// overlap. The library's block fill would write the same bytes, but for
// rows no longer than the window the compiler turns it into a string
// instruction whose start-up costs more than a short row itself.
void FillRun(uint8_t* p, uint8_t colour, int n) {
  if (n >= 16) {
    uint8_t block[16];
    std::memset(block, colour, sizeof block);
    uint8_t* const last = p + n - 16;
    for (; p < last; p += 16) std::memcpy(p, block, 16);
    std::memcpy(last, block, 16);
  } else if (n >= 8) {
    const uint64_t word = 0x0101010101010101u * colour;
    std::memcpy(p, &word, 8);
    std::memcpy(p + n - 8, &word, 8);
  } else if (n >= 4) {
    const uint32_t word = 0x01010101u * colour;
    std::memcpy(p, &word, 4);
    std::memcpy(p + n - 4, &word, 4);
  } else {
    p[0] = colour;
    p[n / 2] = colour;
    p[n - 1] = colour;
  }
}

void ReferenceFillSpans(const ReferenceSpanList& list, int16_t colour, uint8_t* renderTarget) {
  int rows = list.RowCount;
  if (rows <= 0) return;
  int firstRow = list.FirstRow;
  const Span* span = list.Spans;

  if (firstRow < ClipWindow.Top) {
    const int dropped = ClipWindow.Top - firstRow;
    rows -= dropped;
    if (rows <= 0) return;
    span += dropped;
    firstRow = ClipWindow.Top;
  }
  if (firstRow + rows > ClipWindow.Bottom) {
    rows = ClipWindow.Bottom - firstRow;
    if (rows <= 0) return;
  }

  // One run per row: the same bytes as storing the colour two pixels to a
  // word with a last single byte for an odd count.
  const auto byte = static_cast<uint8_t>(colour);
  uint8_t* row = renderTarget + kScreenWidth * firstRow;
  for (const Span* last = span + rows; span != last; ++span, row += kScreenWidth) {
    const int l = std::max(span->Left, ClipWindow.Left);
    const int r = span->Right >= ClipWindow.Right ? ClipWindow.Right - 1 : span->Right;
    if (r >= l) FillRun(row + l, byte, r - l + 1);
  }
}

}  // namespace

void ReferenceFillPolygon(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset,
                          uint8_t* renderTarget) {
  const int count = points.Count;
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
  while (corner[NextCorner(forwardEnd, count)].y == minY) forwardEnd = NextCorner(forwardEnd, count);
  while (corner[PreviousCorner(backwardEnd, count)].y == minY) backwardEnd = PreviousCorner(backwardEnd, count);

  const int flatTop = corner[backwardEnd].x != corner[forwardEnd].x ? 1 : 0;
  const bool leftWalksForward = flatTop ? corner[backwardEnd].x > corner[forwardEnd].x
                                        : TopTurn(corner[backwardEnd], corner[NextCorner(forwardEnd, count)],
                                                  corner[PreviousCorner(backwardEnd, count)]) < 0;

  const int16_t rowCount = Wrap16(maxY - minY - 1 + flatTop);
  if (rowCount <= 0) return;
  const int16_t firstRow = Wrap16(yOffset + minY + 1 - flatTop);

  Span* spans = static_cast<Span*>(std::malloc(static_cast<std::size_t>(rowCount) * sizeof(Span)));
  const Span* end = spans + rowCount;

  // The right boundary is walked one column to the left, so that each Right
  // is the last column filled rather than the first one left alone.
  const int skipFirst = 1 - flatTop;
  const int leftRows = WalkBoundary<&Span::Left>(points, leftWalksForward ? forwardEnd : backwardEnd, leftWalksForward,
                                                 bottom, xOffset, skipFirst, spans, end);
  const int rightRows =
      WalkBoundary<&Span::Right>(points, leftWalksForward ? backwardEnd : forwardEnd, !leftWalksForward, bottom,
                                 Wrap16(xOffset - 1), skipFirst, spans, end);

  // A convex list records every row on both sides. Rows one side left
  // unrecorded (only a list whose corners lie 32768 rows apart, where an
  // edge's height wraps) stay empty.
  ReferenceFillSpans({Wrap16(std::min(leftRows, rightRows)), firstRow, spans}, colour, renderTarget);
  std::free(spans);
}
