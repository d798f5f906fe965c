// Helpers shared by the raster tests: small bitmap files written on the
// spot, and the check for a fatal one-liner.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

// The header fields a picture may get wrong, set to those of a good one.
struct BitmapLayout {
  int32_t width = 320;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t pixelOffset = 1078;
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
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Bytes that tell their positions apart well enough for row copies, with
// no ground colour and no transparent index among them.
inline std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (auto& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
    if (byte == 80 || byte == 3) byte = 81;
  }
  return bytes;
}

// The statement ends the program with status 1 after printing exactly
// line on standard output (sent to the death test's stderr to be seen).
#define EXPECT_FATAL_LINE(statement, line)                                               \
  EXPECT_EXIT(                                                                           \
      {                                                                                  \
        std::fflush(stdout);                                                             \
        dup2(STDERR_FILENO, STDOUT_FILENO);                                              \
        statement;                                                                       \
      },                                                                                 \
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string(line)))
