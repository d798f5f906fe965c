// Small drawing operations besides the polygon fill. None of them clips;
// callers keep their figures inside the 320x200 frame.
#pragma once

#include <cstdint>

// Columns x1 .. x2 - 2, rows y1 .. y2 - 1 of the frame at renderTarget.
void FillRect(uint8_t* renderTarget, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// The 10x10 square with top-left (x, y) of a 320-wide frame.
void DrawBox(uint8_t* frame, int16_t x, int16_t y, int16_t colour);

// Text in the 40x25 grid of 8x8 cells, column and row counted from 1;
// glyph pixels take the colour's low byte, the rest of the cell is untouched.
void PutText(uint8_t* screen, int16_t column, int16_t row, int16_t colour, const char* text);

// The colour-1 outline of the calibration square, (120, 100) to (200, 180).
void DrawCalibrationFrame(uint8_t* screen);
