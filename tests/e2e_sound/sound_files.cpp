/*
 * Decodes sound files byte by byte, so the host's byte order does not matter. WavSamples turns
 * wrong header sizes into test failures; WavHeaderSizes only returns them, leaving the judgement
 * to its caller.
 */
#include "e2e_sound/sound_files.h"

#include <gtest/gtest.h>

#include "support/bundled_world.h"

namespace {

// An odd last byte is dropped: 5 bytes from 0 give 2 samples. from must not exceed the size, as
// the subtraction is unsigned.
std::vector<int16_t> LittleEndianSamples(const std::string& bytes, size_t from) {
  std::vector<int16_t> samples((bytes.size() - from) / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[from + 2 * i]) |
                                      static_cast<uint8_t>(bytes[from + 2 * i + 1]) << 8);
  }
  return samples;
}

}  // namespace

std::vector<int16_t> WavSamples(const std::string& path) {
  const std::string bytes = ReadFile(path);
  EXPECT_GE(bytes.size(), 44u) << path;
  // EXPECT_GE lets the function run on, so a short file must leave here before its header is read.
  if (bytes.size() < 44) return {};
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  EXPECT_EQ(u32(4), bytes.size() - 8) << path;
  EXPECT_EQ(u32(40), bytes.size() - 44) << path;
  return LittleEndianSamples(bytes, 44);
}

int WavChannels(const std::string& path) {
  const std::string bytes = ReadFile(path);
  return bytes.size() < 44 ? 0 : static_cast<uint8_t>(bytes[22]);
}

WavSizes WavHeaderSizes(const std::string& path) {
  const std::string bytes = ReadFile(path);
  WavSizes sizes;
  sizes.file = bytes.size();
  // Too short for a header: riff and data stay 0.
  if (bytes.size() < 44) return sizes;
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  sizes.riff = u32(4);
  sizes.data = u32(40);
  return sizes;
}

std::vector<int16_t> RawSamples(const std::string& path) { return LittleEndianSamples(ReadFile(path), 0); }
