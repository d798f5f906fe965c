// The 8x8 character font for text on the graphics screen: printable ASCII
// 32-126, one byte per glyph row, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

extern const uint8_t Font8x8[95][8];

// Glyph rows of a character; characters outside 32-126 draw as blanks.
const uint8_t* GlyphRows(char c);
