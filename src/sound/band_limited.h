// Oscillators that do not alias: each wave is kept as a table per octave of
// its fundamental, summed from only the harmonics that stay under 20 kHz at
// the top of that octave, and read with linear interpolation; a tone plays
// from the table of its own octave, so no harmonic above half the sample rate
// is made to fold back as a tone off the harmonic grid. The tables are summed
// at start-up from a sine table built by exact rotation, so they are the same
// bits on every machine and in the browser.
#pragma once

#include <cstdint>

// The glow engine's tone, about -1 to 1: a firing pulse (0.7 for 0.3 of a
// turn, -0.3 after) and the propeller's second harmonic as a sawtooth, at a
// phase advancing by step a sample.
float GlowTone(uint32_t phase, uint32_t step);

// A sawtooth from -1 to 1, falling at phase 0.
float BandLimitedSaw(uint32_t phase, uint32_t step);

// The same, in two steps: the table for a tone of phase step step (chosen once
// for a block of samples), then its value at a phase.
const float* GlowTable(uint32_t step);
const float* SawTable(uint32_t step);
inline float ReadTable(const float* table, uint32_t phase) {
  const uint32_t index = phase >> 21;  // the tables are 2048 long, and one more
  const float share = static_cast<float>((phase >> 5) & 0xFFFFu) * (1.0f / 65536.0f);
  return table[index] + (table[index + 1] - table[index]) * share;
}

// A smooth near-sine from -1 to 1 (two parabolas; its harmonics fall as 1/n^3).
inline float Sine(uint32_t phase) {
  const float t = static_cast<float>(static_cast<int32_t>(phase)) * (1.0f / 2147483648.0f);  // -1 to 1
  const float a = t < 0.0f ? -t : t;
  return 4.0f * t * (1.0f - a);
}
