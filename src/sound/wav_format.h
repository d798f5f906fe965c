// The 44-byte header of a WAV file of 16-bit PCM samples, little-endian
// whatever the machine.
#pragma once

#include <array>
#include <cstdint>

constexpr int kWavHeaderBytes = 44;

std::array<uint8_t, kWavHeaderBytes> WavHeader(uint32_t sampleCount, int channels, int sampleRate);

// Little-endian bytes of the samples, as they follow the header.
void AppendWavSamples(const int16_t* samples, int count, uint8_t* out);
