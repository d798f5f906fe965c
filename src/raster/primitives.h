// Small drawing operations besides the polygon fill. None of them clips to
// the 320x200 frame: addresses are formed linearly, so column 320 + k lands
// on column k of the next row, and callers keep their figures inside the
// frame. What would fall outside the memory given (the 65000-byte image
// block for FillRect, the 64000-byte screen for the others) is not drawn.
#pragma once

#include <cstdint>

// Columns x1 .. x2 - 2, rows y1 .. y2 - 1 of the image block at renderTarget.
void FillRect(uint8_t* renderTarget, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// The 10x10 square with top-left (x, y) of a 320-wide frame.
void DrawBox(uint8_t* frame, int16_t x, int16_t y, int16_t colour);

// Text in the 40x25 grid of 8x8 cells, column and row counted from 1;
// glyph pixels take the colour's low byte, the rest of the cell is untouched.
// Characters whose cell lies outside the grid are left out.
void PutText(uint8_t* screen, int16_t column, int16_t row, int16_t colour, const char* text);

// The colour-1 outline of the calibration square, (120, 100) to (200, 180).
void DrawCalibrationFrame(uint8_t* screen);
