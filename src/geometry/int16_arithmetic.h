// The 16-bit arithmetic of the stick counts: differences, negation and
// doubling wrap like the registers they were sized for.
#pragma once

#include <cstdint>

constexpr int16_t Sub16(int16_t a, int16_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}
constexpr int16_t Neg16(int16_t a) { return static_cast<int16_t>(0u - static_cast<uint16_t>(a)); }
constexpr int16_t Double16(int16_t a) { return static_cast<int16_t>(static_cast<uint16_t>(a) * 2u); }
