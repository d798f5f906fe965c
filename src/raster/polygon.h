// Flat-shaded convex polygon fill, clipped to the fixed ClipWindow.
// A pixel is filled when its integer point lies inside the polygon or on a
// left or top edge, never on a right or bottom edge.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScreenPoint {
  int16_t x = 0, y = 0;
};

struct PointList {
  int16_t Count = 0;
  const ScreenPoint* Points = nullptr;
};

struct Span {
  int16_t Left = 0, Right = 0;  // first and last column to fill, inclusive
};

struct SpanList {
  int16_t RowCount = 0;
  int16_t FirstRow = 0;
  Span* Spans = nullptr;
};

struct ClipRect {
  int16_t Left, Top, Right, Bottom;  // Left/Top inclusive, Right/Bottom exclusive
};

extern const ClipRect ClipWindow;  // columns 12-315, rows 8-199

// Where the per-polygon span arrays come from: the general heap. A test
// may put a counting or an empty heap in its place.
struct SpanArrayHeap {
  void* (*take)(std::size_t bytes);  // null when no memory is left
  void (*release)(void* block);
};
extern SpanArrayHeap SpanHeap;

// Fills into the 320-wide frame at renderTarget. Ends the program with
// "Couldn't get memory\n" when the span array cannot be had.
void FillPolygon(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset,
                 uint8_t* renderTarget);

// Records one boundary edge into the spans at cursor, advancing it;
// side 1 writes Left, 0 writes Right. end is one past the last span, a
// bound the walk never writes beyond (for lists that are not convex).
void WalkEdge(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int side, int skipFirst, Span*& cursor,
              const Span* end);

// Clips each span to ClipWindow and writes it.
void FillSpans(const SpanList& spans, int16_t colour, uint8_t* renderTarget);
