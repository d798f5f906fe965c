/*
 * Turns a screen of palette indices into 32-bit pixels through a table rebuilt on every call, so a
 * changed colour register shows at the next conversion.
 */
#include "platform/screen_convert.h"

#include "platform/platform.h"

void ConvertScreenToArgb(const uint8_t* screen, const uint8_t* colourRegisters, uint32_t* pixels) {
  uint32_t argb[256];  // the palette widened once, then one lookup per pixel
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = colourRegisters + i * 3;
    argb[i] = 0xFF000000u | uint32_t{WidenColourComponent(rgb[0])} << 16 | uint32_t{WidenColourComponent(rgb[1])} << 8 |
              WidenColourComponent(rgb[2]);
  }
  for (int i = 0; i < kScreenBytes; ++i) pixels[i] = argb[screen[i]];
}
