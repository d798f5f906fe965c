// From the VGA's 8-bit screen to true colour. The DAC holds 6 bits per
// component; a 6-bit value v becomes the 8-bit (v << 2) | (v >> 4), so that
// 0 stays 0 and 63 becomes full 255.
#pragma once

#include <cstdint>

inline uint8_t WidenColourComponent(uint8_t v) {
  v &= 63;  // the DAC keeps only the low 6 bits of what is written to it
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// 320x200 palette indices through the 256 colour registers (6-bit R, G, B)
// to 0xAARRGGBB pixels, alpha opaque.
void ConvertScreenToArgb(const uint8_t* screen, const uint8_t* colourRegisters, uint32_t* pixels);
