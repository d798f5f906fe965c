// The filler as it was before its fast paths: two boundary walks with an
// integer error term into a span array on the heap, then one clipped run
// per row. Kept unchanged so that the filler in use can be compared with it
// pixel for pixel.
#pragma once

#include <cstdint>

#include "raster/polygon.h"

void ReferenceFillPolygon(const PointList& points, int16_t colour, int16_t xOffset, int16_t yOffset,
                          uint8_t* renderTarget);
