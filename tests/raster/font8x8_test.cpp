/*
 * Checks the 8x8 font through GlyphRows, one byte per pixel row: printable characters are
 * distinct, leave room at the sides, and all other codes are blank.
 */
#include "raster/font8x8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Glyph(const uint8_t* rows) { return std::string(rows, rows + 8); }

TEST(Font8x8, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
  std::set<std::string> seen;
  for (int code = 33; code <= 126; ++code) {
    const std::string glyph = Glyph(GlyphRows(static_cast<char>(code)));
    EXPECT_NE(glyph, std::string(8, '\0')) << "blank glyph for '" << static_cast<char>(code) << "'";
    EXPECT_TRUE(seen.insert(glyph).second) << "'" << static_cast<char>(code) << "' looks like another character";
  }
  EXPECT_EQ(Glyph(GlyphRows(' ')), std::string(8, '\0'));
}

TEST(Font8x8, GlyphsKeepTheOuterColumnsFreeSoCharactersStayApart) {
  for (int code = 32; code <= 126; ++code) {
    for (int row = 0; row < 8; ++row) {
      // 0x83 covers the leftmost column and the two rightmost, leaving five columns for ink.
      EXPECT_EQ(GlyphRows(static_cast<char>(code))[row] & 0x83, 0) << "'" << static_cast<char>(code) << "' row " << row;
    }
  }
}

TEST(Font8x8, CharactersOutsidePrintableAsciiDrawAsBlanks) {
  // Codes from 128 up turn negative where char is signed, so they test both ends of the range
  // check.
  for (int code : {0, 9, 31, 127, 128, 200, 255}) {
    EXPECT_EQ(Glyph(GlyphRows(static_cast<char>(code))), std::string(8, '\0')) << code;
  }
  EXPECT_EQ(GlyphRows('A'), Font8x8['A' - 32]);
}

}  // namespace
