/*
 * Checks WAV headers byte by byte at fixed offsets, then the byte order of the samples. The size
 * fields are tested both for a short sound and at the limit of 32 bits, where WavHeader has to
 * hold them at the largest whole number of frames.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sound/wav_format.h"

namespace {

uint32_t U32(const std::array<uint8_t, kWavHeaderBytes>& h, int at) {
  // The top byte is widened before its shift, since 0x80 or more moved up 24 bits does not fit an
  // int.
  return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | static_cast<uint32_t>(h[at + 3]) << 24;
}

}  // namespace

TEST(WavFormat, HeaderDescribes16BitPcmOfEitherWidth) {
  struct Case {
    int channels;
    uint32_t bytesPerSecond, blockAlign;
  };
  for (const Case c : {Case{1, 88200, 2}, Case{2, 176400, 4}}) {
    const auto h = WavHeader(1470, c.channels, 44100);
    auto u16 = [&](int at) { return h[at] | h[at + 1] << 8; };
    EXPECT_EQ(std::memcmp(&h[0], "RIFF", 4), 0);
    // The size at byte 4 leaves out the first 8 of the 44 header bytes: 1470 stereo frames give 36
    // + 5880 = 5916.
    EXPECT_EQ(U32(h, 4), 36u + 1470u * c.blockAlign);
    EXPECT_EQ(std::memcmp(&h[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(h, 16), 16u);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), c.channels);
    EXPECT_EQ(U32(h, 24), 44100u);
    EXPECT_EQ(U32(h, 28), c.bytesPerSecond);
    EXPECT_EQ(static_cast<uint32_t>(u16(32)), c.blockAlign);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::memcmp(&h[36], "data", 4), 0);
    EXPECT_EQ(U32(h, 40), 1470u * c.blockAlign);
  }
}

TEST(WavFormat, SizesNeverWrapAtTheLargestFile) {
  for (int channels : {1, 2}) {
    const uint64_t most = MaxWavFrames(channels);
    // Counted in 64 bits so that the sum can pass 0xFFFFFFFF and be seen to.
    const uint64_t bytes = most * 2u * static_cast<uint64_t>(channels);
    EXPECT_LE(36u + bytes, 0xFFFFFFFFull) << channels;
    EXPECT_GT(36u + bytes + 2u * static_cast<uint64_t>(channels), 0xFFFFFFFFull) << channels;  // one more would wrap
    // Frame counts over the limit must give the same sizes as the limit itself.
    for (uint64_t frames : {most, most + 1, most * 3}) {
      const auto h = WavHeader(frames, channels, 44100);
      EXPECT_EQ(U32(h, 4), 36u + bytes) << channels << " " << frames;
      EXPECT_EQ(U32(h, 40), bytes) << channels << " " << frames;
    }
  }
}

TEST(WavFormat, SamplesAreLittleEndian) {
  const int16_t samples[3] = {1, -2, 0x1234};
  uint8_t bytes[6];
  AppendWavSamples(samples, 3, bytes);
  // -2 is 0xFFFE in two's complement, so FE comes first.
  const uint8_t expected[6] = {0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12};
  EXPECT_EQ(std::memcmp(bytes, expected, 6), 0);
}
