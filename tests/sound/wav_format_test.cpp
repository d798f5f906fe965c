#include <gtest/gtest.h>

#include <cstring>

#include "sound/wav_format.h"

TEST(WavFormat, HeaderDescribesMono16BitPcm) {
  const auto h = WavHeader(1470, 1, 44100);
  auto u32 = [&](int at) { return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | static_cast<uint32_t>(h[at + 3]) << 24; };
  auto u16 = [&](int at) { return h[at] | h[at + 1] << 8; };
  EXPECT_EQ(std::memcmp(&h[0], "RIFF", 4), 0);
  EXPECT_EQ(u32(4), 36u + 2940u);
  EXPECT_EQ(std::memcmp(&h[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 88200u);
  EXPECT_EQ(u16(32), 2);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::memcmp(&h[36], "data", 4), 0);
  EXPECT_EQ(u32(40), 2940u);
}

TEST(WavFormat, SamplesAreLittleEndian) {
  const int16_t samples[3] = {1, -2, 0x1234};
  uint8_t bytes[6];
  AppendWavSamples(samples, 3, bytes);
  const uint8_t expected[6] = {0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12};
  EXPECT_EQ(std::memcmp(bytes, expected, 6), 0);
}
