// Helpers shared by the raster tests: small bitmap files written on the
// spot, pattern bytes, and the support they all use.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/bitmap_bytes.h"
#include "support/fatal_line.h"
#include "support/scratch_folder.h"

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
