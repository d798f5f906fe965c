/*
 * Converts a screen with a few marked pixels through three set colour registers and checks the
 * opaque ARGB values at the ends of the first row, the start of the second and the last byte.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/screen_convert.h"

namespace {

TEST(ConvertScreenToArgb, EachPixelTakesItsRegisterWidenedToEightBits) {
  Platform platform;
  const uint8_t red[] = {63, 0, 0};
  const uint8_t grey[] = {32, 32, 32};
  const uint8_t mixed[] = {1, 21, 42};
  SetColourRegisters(platform, 1, 1, red);
  SetColourRegisters(platform, 128, 1, grey);
  SetColourRegisters(platform, 255, 1, mixed);
  platform.screen[0] = 1;
  platform.screen[319] = 128;
  platform.screen[320] = 255;
  platform.screen[kScreenBytes - 1] = 1;

  std::vector<uint32_t> pixels(kScreenBytes, 0x12345678u);
  ConvertScreenToArgb(platform.screen, platform.colourRegisters, pixels.data());

  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[1], 0xFF000000u);  // register 0 is black
  // The expected bytes equal v * 4 + v / 16 for a 6-bit v: 32 gives 128 + 2 = 0x82.
  EXPECT_EQ(pixels[319], 0xFF828282u);
  EXPECT_EQ(pixels[320], 0xFF0455AAu);
  EXPECT_EQ(pixels[kScreenBytes - 1], 0xFFFF0000u);
}

}  // namespace
