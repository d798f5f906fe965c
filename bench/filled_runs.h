// The runs of pixels our filler writes, read back from a frame: what a bare
// memset has to write to do the same work.
#pragma once

#include <cstdint>
#include <vector>

#include "polygon_sets.h"

constexpr int kFrameBlockBytes = 65000;  // the image buffer's block
constexpr int16_t kBenchInk = 0x5A;

// One row's run, as the byte offset from the drawing origin.
struct FilledRun {
  int32_t offset;
  int32_t length;
};

// Fills one polygon with kBenchInk.
void FillWithInk(const Polygon& polygon, uint8_t* frame);

// The clip window's rows a polygon can touch, first and last.
std::pair<int, int> ClippedRowsOf(const Polygon& polygon);

// Each polygon filled alone into a clean frame; its runs, clipped, in order.
std::vector<FilledRun> RunsOf(const std::vector<Polygon>& polygons);

int64_t PixelsOf(const std::vector<FilledRun>& runs);
