// The sound files of a run: a WAV file as --sound-out writes it (its header's
// sizes checked), and the raw 16-bit little-endian stream of SDL's disk driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<int16_t> WavSamples(const std::string& path);
std::vector<int16_t> RawSamples(const std::string& path);
