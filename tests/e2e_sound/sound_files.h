// The sound files of a run: a WAV file as --sound-out writes it (its header's
// sizes checked), and the raw 16-bit little-endian stream of SDL's disk driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The samples, channels interleaved; the header's sizes checked against the file's.
std::vector<int16_t> WavSamples(const std::string& path);
int WavChannels(const std::string& path);

// The header's sizes as they stand, and the file's.
struct WavSizes {
  uint64_t file = 0;
  uint32_t riff = 0, data = 0;
};
WavSizes WavHeaderSizes(const std::string& path);
std::vector<int16_t> RawSamples(const std::string& path);
