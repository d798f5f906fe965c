#include "sound/outdoor_bed.h"

namespace {

constexpr float kWindPole = 0.035f;    // about 250 Hz: the rush of air
constexpr float kLeavesPole = 0.45f;   // the rustle is the noise above about 4 kHz
constexpr float kGustPole = 0.00002f;  // the gust eases toward its target over seconds
constexpr float kNoiseUnit = 1.0f / 32768.0f;

}  // namespace

void AddOutdoorBed(OutdoorBed& bed, float gain, float* left, float* right, int count) {
  float* ears[2] = {left, right};
  for (int i = 0; i < count; ++i) {
    if (--bed.gustLeft <= 0) {  // a new course every 0.7 to 2.2 s, toward a strength of 0.25 to 1
      const int32_t n = NextNoise(bed.noise[0]);
      bed.gustLeft = 30000 + ((n + 32768) & 0xFFFF);
      bed.gustTarget = 0.25f + 0.75f * static_cast<float>((n + 32768) >> 8) * (1.0f / 256.0f);
    }
    bed.gust += (bed.gustTarget - bed.gust) * kGustPole;
    const float rush = bed.gust * 0.75f, rustle = bed.gust * bed.gust * 0.25f;
    for (int e = 0; e < 2; ++e) {
      const float n = static_cast<float>(NextNoise(bed.noise[e])) * kNoiseUnit;
      float* w = bed.wind[e];
      w[0] += (n - w[0]) * kWindPole;
      w[1] += (w[0] - w[1]) * kWindPole;
      bed.leaves[e] += (n - bed.leaves[e]) * kLeavesPole;
      ears[e][i] += gain * (w[1] * 6.0f * rush + (n - bed.leaves[e]) * rustle);
    }
  }
}
