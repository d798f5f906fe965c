/*
 * Draws each polygon alone with the program's own filler into one scratch frame, then reads back
 * which bytes turned to ink. ClippedRowsOf limits the scan to rows the polygon can reach, and
 * RunsOf wipes each scanned row so that the next polygon starts from zeros.
 */
#include "filled_runs.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

void FillWithInk(const Polygon& polygon, uint8_t* frame) {
  FillPolygon({static_cast<int16_t>(polygon.size()), polygon.data()}, kBenchInk, 0, 0, frame);
}

std::pair<int, int> ClippedRowsOf(const Polygon& polygon) {
  const auto [low, high] =
      std::minmax_element(polygon.begin(), polygon.end(), [](ScreenPoint a, ScreenPoint b) { return a.y < b.y; });
  // A polygon wholly above or below the window gives a first row greater than the last, so a loop
  // from first to last makes no pass. The polygon needs at least one corner.
  return {std::max<int>(low->y, ClipWindow.Top), std::min<int>(high->y, ClipWindow.Bottom - 1)};
}

std::vector<FilledRun> RunsOf(const std::vector<Polygon>& polygons) {
  std::vector<FilledRun> runs;
  std::vector<uint8_t> frame(kFrameBlockBytes, 0);
  for (const Polygon& polygon : polygons) {
    FillWithInk(polygon, frame.data());
    const auto [first, last] = ClippedRowsOf(polygon);
    for (int y = first; y <= last; ++y) {
      uint8_t* row = frame.data() + kScreenWidth * y;
      // A convex polygon covers one run per row.
      uint8_t* const begin = std::find(row, row + kScreenWidth, kBenchInk);
      // In a row without ink both searches stop at the row's end, so begin equals end and no run
      // is recorded.
      uint8_t* const end = std::find(begin, row + kScreenWidth, 0);
      if (begin != end) runs.push_back({static_cast<int32_t>(begin - frame.data()), static_cast<int32_t>(end - begin)});
      std::memset(row, 0, kScreenWidth);
    }
  }
  return runs;
}

int64_t PixelsOf(const std::vector<FilledRun>& runs) {
  int64_t pixels = 0;
  for (const FilledRun& run : runs) pixels += run.length;
  return pixels;
}
