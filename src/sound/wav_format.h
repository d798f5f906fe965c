// The 44-byte header of a WAV file of 16-bit PCM samples, little-endian
// whatever the machine.
#pragma once

#include <array>
#include <cstdint>

constexpr int kWavHeaderBytes = 44;

// The most sample frames (one sample of each channel) a WAV file can hold:
// its RIFF size, 36 bytes more than the samples', is 32 bits.
uint64_t MaxWavFrames(int channels);

// The header of a file of frames sample frames (held to MaxWavFrames).
std::array<uint8_t, kWavHeaderBytes> WavHeader(uint64_t frames, int channels, int sampleRate);

// Little-endian bytes of the samples, as they follow the header.
void AppendWavSamples(const int16_t* samples, int count, uint8_t* out);
