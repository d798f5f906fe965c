/*
 * Follows a frame from the drawing block to the platform's screen. Primitives draw from the start
 * of the block, while the visible frame begins four bytes later, so drawn pixels appear shifted to
 * the left. ShowFrame copies part of the frame and clears what the next backdrop will not cover;
 * FullClear blanks frame and screen alike.
 */
#include "raster/image_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/platform.h"
#include "raster/primitives.h"
#include "raster_test_support.h"

namespace {

struct Display {
  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
  ImageBuffer image;
  // The block must be allocated before the render target is pointed into it.
  Display() {
    AllocateImageBuffer(image);
    PointRenderTarget(image);
  }
  uint8_t ScreenAt(int x, int y) const { return platform->screen[y * 320 + x]; }
};

TEST(ImageBuffer, IsOneBlockWithTheDrawingOriginFourBytesBeforeTheFrame) {
  Display display;
  ASSERT_EQ(display.image.Block.size(), 65000u);
  EXPECT_EQ(display.image.RenderTarget, display.image.Block.data());
  EXPECT_EQ(display.image.Display(), display.image.RenderTarget + 4);
}

// FillRect stops two columns short of x2, so each call here sets one pixel. Column 0 of row 60 is
// byte 19200 of the block and 19196 of the frame, which is column 316 of row 59.
TEST(ImageBuffer, APrimitivesPixelShowsFourColumnsToTheLeft) {
  Display display;
  FillRect(display.image.RenderTarget, 4, 50, 6, 51, 9);     // drawing column 4 of row 50
  FillRect(display.image.RenderTarget, 0, 60, 2, 61, 7);     // drawing column 0 of row 60
  FillRect(display.image.RenderTarget, 100, 9, 102, 10, 5);  // an inner pixel
  ShowFrame(display.image, *display.platform);

  EXPECT_EQ(display.ScreenAt(0, 50), 9);
  EXPECT_EQ(display.ScreenAt(316, 59), 7);
  EXPECT_EQ(display.ScreenAt(96, 9), 5);
  EXPECT_EQ(std::count(display.platform->screen, display.platform->screen + kScreenBytes, 0), kScreenBytes - 3);
}

TEST(ImageBuffer, ShowFrameCopiesRowsEightOnAndClearsAllTheBackdropDoesNotDrawOver) {
  Display display;
  std::fill_n(display.platform->screen, kScreenBytes, 0xAA);  // the title line's rows stand for it
  const std::vector<uint8_t> frame = PatternBytes(64000, 7);
  std::copy(frame.begin(), frame.end(), display.image.Display());
  // The frame ends at block byte 4 + 64000, so this marker shows whether the clearing runs past
  // the end.
  display.image.Block[64004] = 0x77;  // the first byte past the frame

  ShowFrame(display.image, *display.platform);

  const uint8_t* screen = display.platform->screen;
  // The first 2560 bytes are rows 0 to 7, which must keep what the screen held before.
  EXPECT_TRUE(std::all_of(screen, screen + 2560, [](uint8_t b) { return b == 0xAA; }));
  EXPECT_TRUE(std::equal(frame.begin() + 2560, frame.end(), screen + 2560));
  // Rows 8-199, columns 8-311 are the backdrop's, drawn whole next frame;
  // every other byte of the frame is cleared.
  const uint8_t* cleared = display.image.Display();
  // Mismatches are counted and checked once, so a wrong clear gives one failure instead of
  // thousands.
  int wrong = 0;
  for (int i = 0; i < 64000; ++i) {
    const int row = i / 320, column = i % 320;
    const bool backdrop = row >= 8 && column >= 8 && column < 312;
    wrong += cleared[i] != (backdrop ? frame[i] : 0);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(display.image.Block[64004], 0x77);
}

// Unlike ShowFrame, this must also clear rows 0 to 7 of the screen and the backdrop's area of the
// frame.
TEST(ImageBuffer, FullClearBlanksTheFrameAndTheWholeScreen) {
  Display display;
  std::fill_n(display.platform->screen, kScreenBytes, 0xAA);
  std::fill_n(display.image.Display(), 64000, 0x55);

  FullClear(display.image, *display.platform);

  const uint8_t* screen = display.platform->screen;
  EXPECT_TRUE(std::all_of(screen, screen + kScreenBytes, [](uint8_t b) { return b == 0; }));
  const uint8_t* frame = display.image.Display();
  EXPECT_TRUE(std::all_of(frame, frame + 64000, [](uint8_t b) { return b == 0; }));
}

}  // namespace
