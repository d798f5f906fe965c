// Measurements on rendered sound: loudness, brightness and pitch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Samples = std::vector<int16_t>;

// Root mean square of samples [begin, end).
double Rms(const Samples& s, size_t begin, size_t end);

// Root mean square of the first difference over the RMS: higher when the sound is brighter.
double Brightness(const Samples& s, size_t begin, size_t end);

// The fundamental in Hz of samples [begin, end), found by normalised
// autocorrelation between 30 and 1000 Hz: the shortest lag whose correlation
// comes within 10 % of the best, refined by a parabola through its neighbours.
double Fundamental(const Samples& s, size_t begin, size_t end);

// Magnitudes in dB (of full scale, 0 dB a full-scale sine) of the 2^k values
// from begin, under a Blackman-Harris window (side lobes 92 dB down, the main
// lobe 4 bins wide each side); bin i is i * 44100 / size Hz.
std::vector<double> SpectrumDb(const std::vector<float>& values);
std::vector<double> SpectrumDb(const Samples& s, size_t begin, size_t size);

// The strongest bin within width bins of frequency hz, dB.
double PeakDb(const std::vector<double>& spectrum, double hz, int width = 6);
