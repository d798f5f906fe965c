// A point of the 320 x 200 screen, in whole pixels: where the scene's
// projection puts a vertex and what the polygon filler reads.
#pragma once

#include <cstdint>

struct ScreenPoint {
  int16_t x = 0, y = 0;
};
