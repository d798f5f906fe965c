#include "raster/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/font8x8.h"

namespace {

constexpr uint8_t kPaper = 9;

// A block of exactly the size the primitive is given, so that the
// sanitizer sees any byte written past it.
std::vector<uint8_t> Block(size_t bytes) { return std::vector<uint8_t>(bytes, kPaper); }

// The block with columns firstColumn..lastColumn of rows firstRow..lastRow
// (addressed 320 * row + column) in the colour, bytes outside the block left out.
std::vector<uint8_t> WithArea(size_t bytes, int firstColumn, int lastColumn, int firstRow, int lastRow,
                              uint8_t colour) {
  std::vector<uint8_t> block = Block(bytes);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const long at = 320L * row + column;
      if (at >= 0 && at < static_cast<long>(bytes)) block[at] = colour;
    }
  }
  return block;
}

struct FillRectCase {
  const char* name;
  int16_t x1, y1, x2, y2;
  int firstColumn, lastColumn, firstRow, lastRow;  // lastColumn < firstColumn: nothing
};

class FillRectTest : public ::testing::TestWithParam<FillRectCase> {};

TEST_P(FillRectTest, WritesColumnsX1ToX2MinusTwoOfRowsY1ToY2MinusOne) {
  const FillRectCase& c = GetParam();
  std::vector<uint8_t> block = Block(65000);
  FillRect(block.data(), c.x1, c.y1, c.x2, c.y2, 0x0117);  // only the low byte is the colour
  EXPECT_EQ(block, WithArea(65000, c.firstColumn, c.lastColumn, c.firstRow, c.lastRow, 0x17));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillRectTest,
                         ::testing::Values(FillRectCase{"Bar", 6, 150, 9, 199, 6, 7, 150, 198},
                                           FillRectCase{"OddWidth", 10, 20, 14, 23, 10, 12, 20, 22},
                                           // Columns 320 and 321 are columns 0 and 1 of the next row.
                                           FillRectCase{"PastTheRowEnd", 320, 190, 323, 199, 320, 321, 190, 198},
                                           FillRectCase{"OneColumnApartIsEmpty", 50, 50, 51, 60, 0, -1, 0, 0},
                                           FillRectCase{"ReversedColumns", 50, 50, 40, 60, 0, -1, 0, 0},
                                           FillRectCase{"NoRows", 50, 50, 60, 50, 0, -1, 0, 0},
                                           FillRectCase{"NegativeHeight", 50, 50, 60, 40, 0, -1, 0, 0},
                                           // Outside the 65000 bytes nothing is written, inside all is.
                                           FillRectCase{"RunsOffTheBlockEnd", 0, 200, 400, 205, 0, 398, 200, 204},
                                           FillRectCase{"StartsBeforeTheBlock", -10, -1, 5, 1, -10, 3, -1, 0},
                                           FillRectCase{"FarOutside", 30000, 30000, 32767, 32767, 0, -1, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FillRect, ABarFromRow150To199IsNinetyEightPixels) {
  std::vector<uint8_t> block(65000, 0);
  FillRect(block.data(), 6, 150, 9, 199, 1);
  EXPECT_EQ(std::count(block.begin(), block.end(), 1), 98);
}

TEST(DrawBox, ColoursTenByTenFromItsTopLeft) {
  std::vector<uint8_t> screen = Block(64000);
  DrawBox(screen.data(), 121, 101, 2);
  EXPECT_EQ(screen, WithArea(64000, 121, 130, 101, 110, 2));
}

TEST(DrawBox, KeepsToTheScreensMemoryAtTheBottomRightCorner) {
  std::vector<uint8_t> screen = Block(64000);
  DrawBox(screen.data(), 315, 195, 2);
  // Columns 320-324 fall on the next row; rows past 199 are left out.
  EXPECT_EQ(screen, WithArea(64000, 315, 324, 195, 204, 2));
  EXPECT_EQ(screen[196 * 320 + 0], 2);
}

TEST(DrawCalibrationFrame, IsTheClosedOutlineWithAnEmptyInside) {
  std::vector<uint8_t> screen(64000, 0);
  DrawCalibrationFrame(screen.data());
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool onOutline =
          ((x == 120 || x == 200) && y >= 100 && y <= 180) || ((y == 100 || y == 180) && x >= 120 && x <= 200);
      ASSERT_EQ(screen[y * 320 + x], onOutline ? 1 : 0) << "at (" << x << ", " << y << ")";
    }
  }
}

// The glyph of c as it should appear with its top-left pixel at (left, top):
// ink where the glyph has a bit, the screen's paper everywhere else.
void ExpectGlyphAt(const std::vector<uint8_t>& screen, char c, int left, int top, uint8_t ink) {
  const uint8_t* rows = GlyphRows(c);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = rows[y] & (0x80 >> x);
      ASSERT_EQ(screen[(top + y) * 320 + left + x], set ? ink : kPaper) << c << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(PutText, DrawsEachCharacterInTheNextCellFromColumnAndRow) {
  std::vector<uint8_t> screen = Block(64000);
  PutText(screen.data(), 5, 1, 3, "RC");
  ExpectGlyphAt(screen, 'R', 32, 0, 3);
  ExpectGlyphAt(screen, 'C', 40, 0, 3);
  const long inked = std::count(screen.begin(), screen.end(), 3);
  long glyphBits = 0;
  for (char c : {'R', 'C'}) {
    for (int y = 0; y < 8; ++y) glyphBits += __builtin_popcount(GlyphRows(c)[y]);
  }
  EXPECT_EQ(inked, glyphBits);  // nothing outside the two cells
}

TEST(PutText, TakesTheColoursLowByteAndReachesTheLastCell) {
  std::vector<uint8_t> screen = Block(64000);
  PutText(screen.data(), 40, 25, 0x0104, "g");
  ExpectGlyphAt(screen, 'g', 312, 192, 4);
}

TEST(PutText, LeavesOutCharactersBeyondTheGrid) {
  std::vector<uint8_t> screen = Block(64000);
  PutText(screen.data(), 39, 25, 3, "ABCD");
  ExpectGlyphAt(screen, 'A', 304, 192, 3);
  ExpectGlyphAt(screen, 'B', 312, 192, 3);
  std::vector<uint8_t> twoCells = screen;
  PutText(screen.data(), 0, 3, 3, "");
  PutText(screen.data(), 1, 26, 3, "X");
  PutText(screen.data(), 1, 0, 3, "X");
  EXPECT_EQ(screen, twoCells);
  PutText(screen.data(), 0, 3, 3, "XY");  // the first cell is column 0, off the grid
  ExpectGlyphAt(screen, 'Y', 0, 16, 3);
}

}  // namespace
