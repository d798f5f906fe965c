/*
 * Checks that a picture of palette indices written as PNG reads back the same, that failures name
 * the file, and that numbered screenshots leave existing files alone. The tests write into a
 * scratch folder and read the result with ReadIndexedPng, so writer and reader are checked against
 * each other.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/screenshot.h"
#include "support/scratch_folder.h"

namespace {

using PngFileTest = InScratchFolder;

// At a width of 320 each row starts 7 * 320 + 1 = 2241 above the last, which is 193 in a byte. As
// that is odd, 256 rows in turn start differently, and a swapped or repeated row shows.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return pixels;
}

TEST_F(PngFileTest, IndicesAndWidenedPaletteSurviveTheRoundTrip) {
  uint8_t registers[kColourRegisterBytes] = {};
  const uint8_t sixBit[] = {0, 1, 32, 63, 21, 64 + 5};  // the DAC ignores bits above the sixth
  std::copy(std::begin(sixBit), std::end(sixBit), registers);
  registers[255 * 3 + 2] = 63;
  const std::vector<uint8_t> pixels = Pattern(kScreenWidth, kScreenHeight);
  std::string error;
  ASSERT_TRUE(WriteIndexedPng("frame.png", pixels.data(), kScreenWidth, kScreenHeight, registers, error)) << error;

  std::vector<uint8_t> readPixels;
  std::vector<uint8_t> palette;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ReadIndexedPng("frame.png", readPixels, palette, width, height, error)) << error;
  EXPECT_EQ(width, kScreenWidth);
  EXPECT_EQ(height, kScreenHeight);
  EXPECT_EQ(readPixels, pixels);
  ASSERT_EQ(palette.size(), 768u);
  // Six bits widen to the full eight: 63 gives 255, where a plain times four would stop at 252,
  // and 32 gives 130. 64 + 5 counts as 5 and gives 20.
  EXPECT_EQ(std::vector<uint8_t>(palette.begin(), palette.begin() + 6), (std::vector<uint8_t>{0, 4, 130, 255, 85, 20}));
  EXPECT_EQ(palette[255 * 3 + 2], 255);
}

TEST_F(PngFileTest, UnreadableFilesAreRefusedNamingTheFile) {
  WriteFile("text.png", "not a picture at all");
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  std::string error;
  EXPECT_FALSE(ReadIndexedPng("missing.png", pixels, width, height, error));
  // rfind from position 0 tests only how the message starts, leaving the reason after it open.
  EXPECT_EQ(error.rfind("missing.png: cannot open", 0), 0u) << error;
  EXPECT_FALSE(ReadIndexedPng("text.png", pixels, width, height, error));
  EXPECT_EQ(error.rfind("text.png: not a readable PNG file", 0), 0u) << error;

  uint8_t registers[kColourRegisterBytes] = {};
  const std::vector<uint8_t> screen = Pattern(kScreenWidth, kScreenHeight);
  EXPECT_FALSE(
      WriteIndexedPng("no/such/folder/frame.png", screen.data(), kScreenWidth, kScreenHeight, registers, error));
  EXPECT_EQ(error.rfind("no/such/folder/frame.png: cannot create", 0), 0u) << error;
}

TEST_F(PngFileTest, ScreenshotsTakeTheNextFreeNumberAndNeverReplaceAFile) {
  std::filesystem::create_directory("shots");
  WriteFile("shots/rcsim-0001.png", "an earlier flight");
  Platform platform;
  // A mark on the very last pixel, so that a picture cut short fails the comparison at the end.
  platform.screen[kScreenBytes - 1] = 200;
  std::string name;
  std::string error;
  ASSERT_TRUE(SaveNumberedScreenshot(platform, "shots", name, error)) << error;
  // Number 1 is taken by a file that is no PNG at all: being there is enough.
  EXPECT_EQ(name, "shots/rcsim-0002.png");
  ASSERT_TRUE(SaveNumberedScreenshot(platform, "shots", name, error)) << error;
  EXPECT_EQ(name, "shots/rcsim-0003.png");

  std::ifstream kept("shots/rcsim-0001.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier flight");
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ReadIndexedPng("shots/rcsim-0003.png", pixels, width, height, error)) << error;
  EXPECT_EQ(pixels, std::vector<uint8_t>(platform.screen, platform.screen + kScreenBytes));
}

}  // namespace
