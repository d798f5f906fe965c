/*
 * Measures 16-bit samples directly in time and through a Fourier transform. The time-domain
 * functions take a half-open range and leave its bounds to the caller. For spectra, the sample
 * overload of SpectrumDb scales to floats and hands over to the float overload. PeakDb works out
 * the transform size from the length of that result, so it needs the whole half spectrum.
 */
#include "sound/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "sound/sound_clock.h"

double Rms(const Samples& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

// Needs at least two samples, not all zero. Samples alternating between 100 and -100 differ by 200
// at each step, giving 200 / 100 = 2.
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
  // The last index read, begin + window - 1 + maxLag + 1, is end - 1. The range must be longer
  // than maxLag + 1 samples, or this unsigned subtraction wraps.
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
  // A periodic sound correlates at multiples of its period too, so taking the first near-best peak
  // avoids an octave too low.
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
    const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    const double denominator = a - 2.0 * b + c;
    // With a = 0.8, b = 1.0 and c = 0.9 the offset is 0.5 * -0.1 / -0.3, about 0.17 of a sample
    // towards the higher neighbour.
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return kSoundSampleRate / (static_cast<double>(lag) + offset);
  }
  return 0.0;
}

std::vector<double> SpectrumDb(const std::vector<float>& values) {
  const size_t n = values.size();
  std::vector<std::complex<double>> x(n);
  double windowSum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = 2.0 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(n);
    const double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    windowSum += w;
    x[i] = values[i] * w;
  }
  for (size_t i = 1, j = 0; i < n; ++i) {  // bit reversal, then the butterflies
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Each pair comes up twice, and i < j swaps it once; for n = 8, index 1 trades with 4 and 3
    // with 6.
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2.0 * 3.141592653589793 / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1.0;
      for (size_t k = 0; k < len / 2; ++k, w *= turn) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
  std::vector<double> db(n / 2);
  // A full-scale sine centred on a bin has magnitude windowSum / 2 there, hence the factor 2. The
  // tiny addend keeps the logarithm finite, at -6000 dB for zero.
  for (size_t i = 0; i < n / 2; ++i) db[i] = 20.0 * std::log10(std::abs(x[i]) * 2.0 / windowSum + 1e-300);
  return db;
}

std::vector<double> SpectrumDb(const Samples& s, size_t begin, size_t size) {
  std::vector<float> values(size);
  for (size_t i = 0; i < size; ++i) values[i] = static_cast<float>(s[begin + i]) / 32768.0f;
  return SpectrumDb(values);
}

double PeakDb(const std::vector<double>& spectrum, double hz, int width) {
  // The spectrum holds half the transform, hence the 2: with 2048 bins, 1000 Hz falls at 92.9 and
  // the search centres on bin 93.
  const double bin = hz * 2.0 * static_cast<double>(spectrum.size()) / kSoundSampleRate;
  double best = -1e9;
  for (int k = -width; k <= width; ++k) {
    const long i = std::lround(bin) + k;
    if (i >= 0 && i < static_cast<long>(spectrum.size())) best = std::max(best, spectrum[static_cast<size_t>(i)]);
  }
  return best;
}
