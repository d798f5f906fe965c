#include "sound/outdoor_bed.h"

namespace {

constexpr float kNoiseUnit = 1.0f / 32768.0f;
constexpr float kGustShare = 0.05f;  // how far the gust moves toward its target in 64 samples: about 30 ms of 1.5 s

uint32_t Next(uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

}  // namespace

void MakeOutdoorBed(OutdoorBed& bed, float gain, float* left, float* right, int count) {
  // The gust moves once a block: it changes over seconds.
  bed.gustLeft -= count;
  if (bed.gustLeft <= 0) {  // a new course every 0.7 to 2.2 s, toward a strength of 0.25 to 1
    const uint32_t n = bed.noise[0] = Next(bed.noise[0]);
    bed.gustLeft = 30000 + static_cast<int>(n & 0xFFFF);
    bed.gustTarget = 0.25f + 0.75f * static_cast<float>(n >> 24) * (1.0f / 256.0f);
  }
  bed.gust += (bed.gustTarget - bed.gust) * kGustShare * static_cast<float>(count) * (1.0f / 64.0f);
  const float rush = gain * bed.gust * (4.0f / kBedAverage) * kNoiseUnit;
  const float rustle = gain * bed.gust * bed.gust * 0.2f * kNoiseUnit;
  int32_t raw[2][64];
  for (int i = 0; i < count; i += 4) {  // four generators side by side: no chain from one sample to the next
    for (int g = 0; g < 4; ++g) {
      const uint32_t n = bed.noise[g] = Next(bed.noise[g]);
      raw[0][i + g] = static_cast<int32_t>(n >> 16) - 32768;
      raw[1][i + g] = static_cast<int32_t>(n & 0xFFFF) - 32768;
    }
  }
  float* ears[2] = {left, right};
  for (int e = 0; e < 2; ++e) {
    int32_t* recent = bed.recent[e];
    int32_t sum = bed.sum[e];
    for (int i = 0; i < count; ++i) {
      int32_t& oldest = recent[(bed.at + static_cast<uint32_t>(i)) % kBedAverage];
      sum += raw[e][i] - oldest;
      oldest = raw[e][i];
      ears[e][i] = static_cast<float>(sum) * rush + static_cast<float>(raw[e][i]) * rustle;
    }
    bed.sum[e] = sum;
  }
  bed.at += static_cast<uint32_t>(count);
}
