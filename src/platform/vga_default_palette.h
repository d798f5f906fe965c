// The colours the VGA BIOS loads into the 256 colour registers when it sets
// mode 13h: the 16 text colours, a 16-step grey ramp, nine 24-colour hue
// wheels (three intensities, three saturations) and 8 blacks at the top.
#pragma once

#include <cstdint>

// Fills 768 bytes of 6-bit R, G, B triples.
void LoadVgaDefaultPalette(uint8_t* colourRegisters);
