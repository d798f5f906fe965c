// Production rasterizers filling the same polygons with one colour into an
// 8-bit, 320-wide frame, antialiasing off, clipped to the ClipWindow:
// cairo on an A8 surface, and pixman's triangles through an a1 mask.
// Both sample pixel centres while our filler samples the integer point, so
// every corner is handed over moved by half a pixel right and down.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "polygon_sets.h"

struct CairoFiller {
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
};

// frame: 320 x 200 bytes, 4-byte aligned.
CairoFiller OpenCairoFiller(uint8_t* frame);
void CairoFill(CairoFiller& filler, const Polygon& polygon);
void CloseCairoFiller(CairoFiller& filler);

struct PixmanFiller {
  pixman_image_t* frame = nullptr;
  pixman_image_t* ink = nullptr;
};

// A convex polygon as a fan of triangles from its first corner.
std::vector<pixman_triangle_t> PixmanFan(const Polygon& polygon);

PixmanFiller OpenPixmanFiller(uint8_t* frame);
void PixmanFill(PixmanFiller& filler, const std::vector<pixman_triangle_t>& fan);
void ClosePixmanFiller(PixmanFiller& filler);
