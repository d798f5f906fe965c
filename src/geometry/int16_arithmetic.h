// 16-bit arithmetic that wraps like the registers the values are sized for:
// stick counts, screen coordinates.
#pragma once

#include <cstdint>

constexpr int16_t Sub16(int16_t a, int16_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}
constexpr int16_t Neg16(int16_t a) { return static_cast<int16_t>(0u - static_cast<uint16_t>(a)); }
constexpr int16_t Double16(int16_t a) { return static_cast<int16_t>(static_cast<uint16_t>(a) * 2u); }
