// Fuzzes the palette file: any length, any bytes, into the colour registers.

#include <cstdint>

#include "fuzz_harness.h"
#include "platform/platform.h"
#include "raster/palette.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("qorvan.pal", data, size);
  static Platform platform;
  SetGraphicsMode(platform);
  LoadPalette("qorvan.pal", platform);  // a file that exists is never refused
  return 0;
}
