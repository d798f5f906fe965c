/*
 * Splits each number into bytes by shifting, low byte first, so the machine's own byte order never
 * matters.
 */
#include "sound/wav_format.h"

#include <cstddef>

namespace {

void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value & 0xFFFFu);
  Put16(at + 2, value >> 16);
}

}  // namespace

// channels must be at least 1, as it divides; stereo gives 4294967259 / 4, rounded down to
// 1073741814 frames.
uint64_t MaxWavFrames(int channels) { return (0xFFFFFFFFull - 36u) / (static_cast<uint64_t>(channels) * 2u); }

std::array<uint8_t, kWavHeaderBytes> WavHeader(uint64_t frames, int channels, int sampleRate) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2u;
  // Holding the count first keeps dataBytes, and the 36 added to it below, from wrapping past 32
  // bits.
  const uint64_t held = frames < MaxWavFrames(channels) ? frames : MaxWavFrames(channels);
  const auto dataBytes = static_cast<uint32_t>(held * blockAlign);
  std::array<uint8_t, kWavHeaderBytes> h{};
  auto tag = [&h](int at, const char* text) {
    for (int i = 0; i < 4; ++i) h[static_cast<size_t>(at + i)] = static_cast<uint8_t>(text[i]);
  };
  tag(0, "RIFF");
  // The RIFF size leaves out the file's first 8 bytes: 44 - 8 = 36.
  Put32(&h[4], 36u + dataBytes);
  tag(8, "WAVE");
  tag(12, "fmt ");
  Put32(&h[16], 16);  // size of the format block
  Put16(&h[20], 1);   // integer PCM
  Put16(&h[22], static_cast<uint32_t>(channels));
  Put32(&h[24], static_cast<uint32_t>(sampleRate));
  Put32(&h[28], static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(&h[32], blockAlign);
  Put16(&h[34], 16);  // bits per sample
  tag(36, "data");
  Put32(&h[40], dataBytes);
  return h;
}

// out needs room for 2 * count bytes; a sample of -2 is written as FE FF.
void AppendWavSamples(const int16_t* samples, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) Put16(out + 2 * i, static_cast<uint16_t>(samples[i]));
}
