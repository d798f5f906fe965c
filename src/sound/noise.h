// White noise from a 32-bit xorshift: the same bits on every machine and in
// the browser, unlike the C library's rand().
#pragma once

#include <cstdint>

struct Noise {
  uint32_t state = 0x9E3779B9u;  // any value but 0
};

// The next noise value, -32768 to 32767.
inline int32_t NextNoise(Noise& noise) {
  uint32_t x = noise.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  noise.state = x;
  return static_cast<int32_t>(x >> 16) - 32768;
}
