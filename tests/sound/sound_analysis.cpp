#include "sound/sound_analysis.h"

#include <cmath>

#include "sound/sound_clock.h"

double Rms(const Samples& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

double Brightness(const Samples& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin + 1; i < end; ++i) {
    const double d = static_cast<double>(s[i]) - s[i - 1];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(end - begin - 1)) / Rms(s, begin, end);
}

double Fundamental(const Samples& s, size_t begin, size_t end) {
  const size_t minLag = kSoundSampleRate / 1000;
  const size_t maxLag = kSoundSampleRate / 30;
  const size_t window = end - begin - maxLag - 1;
  double mean = 0.0;
  for (size_t i = begin; i < end; ++i) mean += s[i];
  mean /= static_cast<double>(end - begin);
  std::vector<double> r(maxLag + 2, 0.0);
  for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (size_t i = begin; i < begin + window; ++i) {
      const double x = s[i] - mean, y = s[i + lag] - mean;
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
  }
  double best = 0.0;
  for (size_t lag = minLag; lag <= maxLag; ++lag) best = r[lag] > best ? r[lag] : best;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
    const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return kSoundSampleRate / (static_cast<double>(lag) + offset);
  }
  return 0.0;
}
