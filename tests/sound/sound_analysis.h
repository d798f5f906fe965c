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
