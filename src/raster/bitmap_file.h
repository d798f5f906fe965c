// The backdrop pictures on disk: Windows bitmaps of 8 bits per pixel,
// uncompressed, 320 pixels wide, with the full 256-entry colour table, so
// that the pixel rows (bottom row first) begin at byte 1078.
#pragma once

#include <cstdint>
#include <string>

constexpr int kBitmapPixelOffset = 1078;
constexpr int kBitmapChunkBytes = 1000;

// Reads chunkCount chunks of 1000 bytes of pixel data, unchanged, into
// destination. A file that cannot be opened, is not such a bitmap, or holds
// less pixel data than that is fatal: one line "<file>: <problem>", status 1.
void ReadBitmapPixels(const std::string& fileName, int chunkCount, uint8_t* destination);
