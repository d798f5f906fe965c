#include "sound/band_limited.h"

#include <vector>

#include "sound/sound_clock.h"

namespace {

constexpr int kTableBits = 11;
constexpr uint32_t kTableSize = 1u << kTableBits;
constexpr int kOctaves = 8;          // 40 Hz and below, up to 5120 Hz and above
constexpr double kLowestTop = 80.0;  // the top of the first octave's range, Hz
constexpr double kHighestHarmonic = 20000.0;
constexpr double kPi = 3.141592653589793;
// cos and sin of one table step, a turn over kTableSize, written out so that no library decides them.
constexpr double kStepCos = 0.99999529380957619118;
constexpr double kStepSin = 0.0030679567629659762;
constexpr uint32_t kPulseHalfWidth = 307;  // of kTableSize: the pulse fires for 614 / 2048 of a turn, about 0.3

struct Tables {
  std::vector<float> octave[kOctaves];  // each kTableSize + 1 long, the last the first again
};

// sin(2 pi k / kTableSize) for every k, by rotation; any k, taken round the turn.
struct SineTable {
  std::vector<double> values;
  double operator()(uint64_t k) const { return values[k % kTableSize]; }
};

SineTable MakeSineTable() {
  std::vector<double> s(kTableSize);
  double c = 1.0, v = 0.0;
  for (uint32_t k = 0; k < kTableSize; ++k) {
    s[k] = v;
    const double nc = c * kStepCos - v * kStepSin;
    v = v * kStepCos + c * kStepSin;
    c = nc;
  }
  return {s};
}

// Tables of the wave whose n-th harmonic is sinPart sin(2 pi n t) + cosPart cos(2 pi n t),
// as harmonic(n, sine, sinPart, cosPart) gives them.
Tables Sum(void (*harmonic)(uint32_t n, const SineTable& sine, double& sinPart, double& cosPart)) {
  const SineTable at = MakeSineTable();
  Tables t;
  double top = kLowestTop;
  for (int o = 0; o < kOctaves; ++o, top *= 2.0) {
    const auto highest = static_cast<uint32_t>(kHighestHarmonic / top);
    std::vector<double> sum(kTableSize, 0.0);
    for (uint32_t n = 1; n <= highest; ++n) {
      double sinPart = 0.0, cosPart = 0.0;  // amplitude of sin(2 pi n t) and of cos(2 pi n t)
      harmonic(n, at, sinPart, cosPart);
      if (sinPart == 0.0 && cosPart == 0.0) continue;
      for (uint32_t k = 0; k < kTableSize; ++k) {
        const uint64_t turn = static_cast<uint64_t>(n) * k;
        sum[k] += sinPart * at(turn) + cosPart * at(turn + kTableSize / 4);
      }
    }
    t.octave[o].resize(kTableSize + 1);
    for (uint32_t k = 0; k <= kTableSize; ++k) t.octave[o][k] = static_cast<float>(sum[k % kTableSize]);
  }
  return t;
}

// The sawtooth 2t - 1: -2 / (n pi) sin(2 pi n t).
void SawHarmonic(uint32_t n, const SineTable&, double& sinPart, double&) { sinPart = -2.0 / (n * kPi); }

// The pulse less its mean, 2 / (n pi) sin(n pi d) cos(2 pi n (t - d / 2)) for a width d,
// and the second harmonic's sawtooth.
void GlowHarmonic(uint32_t n, const SineTable& at, double& sinPart, double& cosPart) {
  const uint64_t half = static_cast<uint64_t>(n) * kPulseHalfWidth;  // n pi d, in table steps
  const double a = 0.75 * 2.0 / (n * kPi) * at(half);
  cosPart = a * at(half + kTableSize / 4);  // cos(x - y) = cos x cos y + sin x sin y
  sinPart = a * at(half);
  if (n % 2 == 0) sinPart += 0.16 * -2.0 / ((n / 2) * kPi);
}

const Tables& SawTables() {
  static const Tables tables = Sum(SawHarmonic);
  return tables;
}

const Tables& GlowTables() {
  static const Tables tables = Sum(GlowHarmonic);
  return tables;
}

const float* Choose(const Tables& tables, uint32_t step) {
  // The octave whose top the tone does not pass.
  static const uint32_t firstTop = static_cast<uint32_t>(kLowestTop * 4294967296.0 / kSoundSampleRate);
  int o = 0;
  for (uint32_t top = firstTop; o < kOctaves - 1 && step > top; top <<= 1) ++o;
  return tables.octave[o].data();
}

}  // namespace

static_assert(kTableBits == 11, "ReadTable reads tables of 2048");

const float* GlowTable(uint32_t step) { return Choose(GlowTables(), step); }
const float* SawTable(uint32_t step) { return Choose(SawTables(), step); }

float GlowTone(uint32_t phase, uint32_t step) { return ReadTable(GlowTable(step), phase); }

float BandLimitedSaw(uint32_t phase, uint32_t step) { return ReadTable(SawTable(step), phase); }
