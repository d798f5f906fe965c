#include "raster/primitives.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "raster/font8x8.h"
#include "raster/image_buffer.h"

namespace {

constexpr int kCellSize = 8;
constexpr int kTextColumns = kScreenWidth / kCellSize;
constexpr int kTextRows = kScreenHeight / kCellSize;
constexpr int kBoxSize = 10;
constexpr uint8_t kCalibrationColour = 1;

// Writes the run of count bytes from byte offset start of a block of
// limit bytes, keeping only the part that lies inside the block. Figures
// are addressed linearly, so a run past column 319 goes on into the next
// row, as the linear frame buffer lays rows end to end; only memory outside
// the block is refused.
void FillInsideBlock(uint8_t* block, int limit, int start, int count, uint8_t colour) {
  const int first = std::max(start, 0);
  const int end = std::min(start + count, limit);
  const int n = end - first;
  if (n <= 0) return;
  uint8_t* const p = block + first;
  if (n <= 3) {  // a bar's two-pixel row: three stores that may overlap, not a library call
    p[0] = colour;
    p[n / 2] = colour;
    p[n - 1] = colour;
    return;
  }
  std::memset(p, colour, static_cast<size_t>(n));
}

int PixelOffset(int x, int y) { return y * kScreenWidth + x; }

}  // namespace

void FillRect(uint8_t* renderTarget, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  // One less than the difference: the bars ask for x + 3 and get two columns.
  const int width = x2 - x1 - 1;
  if (width <= 0 || y2 <= y1) {
    return;
  }
  for (int y = y1; y < y2; ++y) {
    FillInsideBlock(renderTarget, kImageBufferBytes, PixelOffset(x1, y), width, static_cast<uint8_t>(colour));
  }
}

void DrawBox(uint8_t* frame, int16_t x, int16_t y, int16_t colour) {
  for (int row = y; row < y + kBoxSize; ++row) {
    FillInsideBlock(frame, kScreenBytes, PixelOffset(x, row), kBoxSize, static_cast<uint8_t>(colour));
  }
}

void PutText(uint8_t* screen, int16_t column, int16_t row, int16_t colour, const char* text) {
  // Characters falling outside the 40x25 grid are left out, so that a
  // long line never runs into memory past the screen.
  if (row < 1 || row > kTextRows) {
    return;
  }
  const uint8_t ink = static_cast<uint8_t>(colour);
  for (int i = 0; text[i] != '\0'; ++i) {
    const int cellColumn = column + i;
    if (cellColumn < 1 || cellColumn > kTextColumns) {
      continue;
    }
    const uint8_t* glyph = GlyphRows(text[i]);
    uint8_t* cell = screen + PixelOffset(kCellSize * (cellColumn - 1), kCellSize * (row - 1));
    for (int glyphRow = 0; glyphRow < kCellSize; ++glyphRow) {
      for (int bit = 0; bit < kCellSize; ++bit) {
        if (glyph[glyphRow] & (0x80 >> bit)) {
          cell[glyphRow * kScreenWidth + bit] = ink;
        }
      }
    }
  }
}

void DrawCalibrationFrame(uint8_t* screen) {
  for (int row = 100; row < 180; ++row) {
    screen[PixelOffset(120, row)] = kCalibrationColour;
    screen[PixelOffset(200, row)] = kCalibrationColour;
  }
  for (int column = 120; column < 200; ++column) {
    screen[PixelOffset(column, 100)] = kCalibrationColour;
  }
  for (int column = 120; column <= 200; ++column) {
    screen[PixelOffset(column, 180)] = kCalibrationColour;
  }
}
