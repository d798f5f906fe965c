// Bitmap files made on the spot, for the tests' pictures and fixture worlds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The header fields a picture may get wrong, set to those of a good one.
struct BitmapLayout {
  int32_t width = 320;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t pixelOffset = 1078;
  uint32_t coloursUsed = 0;  // 0: as many as the bit count allows
};

// A bitmap file: header, colour table up to pixelOffset, then the pixels.
inline std::vector<uint8_t> BitmapBytes(const std::vector<uint8_t>& pixels, const BitmapLayout& layout = {}) {
  std::vector<uint8_t> file(layout.pixelOffset, 0);
  auto put = [&file](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const uint32_t rows = layout.width > 0 ? static_cast<uint32_t>(pixels.size() / layout.width) : 0;
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<uint32_t>(layout.pixelOffset + pixels.size()), 4);
  put(10, layout.pixelOffset, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(layout.width), 4);
  put(22, rows, 4);
  put(26, 1, 2);
  put(28, layout.bitCount, 2);
  put(30, layout.compression, 4);
  put(34, static_cast<uint32_t>(pixels.size()), 4);
  if (layout.pixelOffset >= 50) put(46, layout.coloursUsed, 4);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}
