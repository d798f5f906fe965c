#include "raster/backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/image_buffer.h"
#include "raster_test_support.h"

namespace {

constexpr int kRow = 320;

// Camera pitches that put the horizon h = trunc(80 * pitch / 140 + 80)
// exactly on the row named.
constexpr double PitchForHorizon(int h) { return (h - 80) * 140.0 / 80.0; }

class BackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backdrop.SkyImage = PatternBytes(64000, 1);
    backdrop.MountainImage = PatternBytes(64000, 2);
    AllocateImageBuffer(image);
    PointRenderTarget(image);
  }

  // The strip as the frame loop sees it, composed in a frame that is then
  // cleared as the start-up's first frame copy would leave it.
  void Compose() {
    ComposeMountainStrip(backdrop, image);
    std::fill(image.Block.begin(), image.Block.end(), 0);
  }

  const uint8_t* SkyAt(int row, int column) const { return backdrop.SkyImage.data() + row * kRow + column; }
  const uint8_t* StripAt(int row, int column) const { return backdrop.MountainImage.data() + row * kRow + column; }
  const uint8_t* FrameRow(int row) { return image.Display() + row * kRow; }

  // Columns 8-311 of frame row equal the 304 bytes from source; the margins stay clear.
  void ExpectRowShows(int row, const uint8_t* source) {
    const uint8_t* frame = FrameRow(row);
    EXPECT_TRUE(std::equal(source, source + 304, frame + 8)) << "frame row " << row;
    EXPECT_TRUE(std::all_of(frame, frame + 8, [](uint8_t b) { return b == 0; })) << "left margin, row " << row;
    EXPECT_TRUE(std::all_of(frame + 312, frame + 320, [](uint8_t b) { return b == 0; })) << "right margin, row " << row;
  }
  void ExpectGroundRow(int row) {
    const std::vector<uint8_t> ground(304, kGroundColour);
    ExpectRowShows(row, ground.data());
  }
  void ExpectUntouched(int firstRow, int lastRow) {
    const uint8_t* frame = image.Display();
    EXPECT_TRUE(std::all_of(frame + firstRow * kRow, frame + (lastRow + 1) * kRow, [](uint8_t b) { return b == 0; }))
        << "rows " << firstRow << " to " << lastRow;
  }
  // Nothing lands in the block's bytes before the frame or after row 199.
  void ExpectBlockOutsideFrameClear() {
    const auto& block = image.Block;
    EXPECT_TRUE(std::all_of(block.begin(), block.begin() + 4, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(block.begin() + 64004, block.end(), [](uint8_t b) { return b == 0; }));
  }

  Backdrop backdrop;
  ImageBuffer image;
};

TEST_F(BackdropTest, TheStripIsTheUprightSkyWithTheMountainsBakedOver) {
  // Mountain image row 50 - i lands on strip row i + 15; index 3 lets the
  // sky (above row 50) or the ground (below) through, index 0 is drawn.
  uint8_t* mountains = backdrop.MountainImage.data();
  mountains[50 * kRow + 7] = 3;   // strip row 15
  mountains[10 * kRow + 99] = 3;  // strip row 55
  mountains[10 * kRow + 100] = 0;
  const std::vector<uint8_t> original = backdrop.MountainImage;

  ComposeMountainStrip(backdrop, image);

  const uint8_t* strip = backdrop.MountainImage.data();
  for (int row = 0; row < 15; ++row) {
    ASSERT_TRUE(std::equal(strip + row * kRow, strip + (row + 1) * kRow, SkyAt(50 - row, 0))) << row;
  }
  for (int row = 15; row <= 64; ++row) {
    for (int c = 0; c < kRow; ++c) {
      const uint8_t mountain = original[(65 - row) * kRow + c];
      const uint8_t behind = row <= 50 ? *SkyAt(50 - row, c) : kGroundColour;
      ASSERT_EQ(strip[row * kRow + c], mountain == 3 ? behind : mountain) << "strip row " << row << " column " << c;
    }
  }
  EXPECT_EQ(strip[15 * kRow + 7], *SkyAt(35, 7));
  EXPECT_EQ(strip[55 * kRow + 99], kGroundColour);
  EXPECT_EQ(strip[55 * kRow + 100], 0);
  EXPECT_TRUE(std::all_of(strip + 65 * kRow, strip + 64000, [](uint8_t b) { return b == kGroundColour; }));
  // The frame was the scratch space and holds the strip too.
  EXPECT_TRUE(std::equal(strip, strip + 64000, image.Display()));
}

TEST_F(BackdropTest, FirstFrameLevelAndNorth) {
  Compose();
  DrawBackdrop(backdrop, image, 0.0, 0.0);  // h = 80, s = 0

  ExpectUntouched(0, 7);
  for (int n = 8; n < 30; ++n) ExpectRowShows(n, SkyAt(80 - n, 0));  // sky image rows 72..51
  for (int k = 0; k < 65; ++k) ExpectRowShows(30 + k, StripAt(k, 0));
  for (int n = 95; n < 200; ++n) ExpectGroundRow(n);
  ExpectBlockOutsideFrameClear();
}

TEST_F(BackdropTest, LowestHorizonPutsStripRow45OnFrameRow0) {
  Compose();
  DrawBackdrop(backdrop, image, 0.0, PitchForHorizon(5));

  // Sky image row 195 went to frame row 8 first; the strip's ground covers it.
  for (int k = 45; k < 65; ++k) ExpectRowShows(k - 45, StripAt(k, 0));
  for (int n = 20; n < 200; ++n) ExpectGroundRow(n);
  ExpectBlockOutsideFrameClear();
}

TEST_F(BackdropTest, HorizonAt185ReachesRow199Exactly) {
  Compose();
  DrawBackdrop(backdrop, image, 0.0, PitchForHorizon(185));
  for (int n = 8; n < 135; ++n) ExpectRowShows(n, SkyAt(185 - n, 0));
  for (int k = 0; k < 65; ++k) ExpectRowShows(135 + k, StripAt(k, 0));
  ExpectBlockOutsideFrameClear();
}

TEST_F(BackdropTest, HorizonAt186CutsTheStripsLastRow) {
  Compose();
  DrawBackdrop(backdrop, image, 0.0, PitchForHorizon(186));
  for (int k = 0; k < 64; ++k) ExpectRowShows(136 + k, StripAt(k, 0));
  ExpectBlockOutsideFrameClear();  // strip row 64 would be frame row 200
}

TEST_F(BackdropTest, HorizonAbove199LeavesNoGroundFillAndTheStripsSkyAtTheBottom) {
  Compose();
  DrawBackdrop(backdrop, image, 0.0, PitchForHorizon(200));
  for (int n = 8; n < 150; ++n) ExpectRowShows(n, SkyAt(200 - n, 0));
  for (int k = 0; k < 50; ++k) ExpectRowShows(150 + k, StripAt(k, 0));
  ExpectBlockOutsideFrameClear();
}

TEST_F(BackdropTest, HorizonAt250DrawsNoStripAndTheSkyWrapsEvery198Rows) {
  Compose();
  DrawBackdrop(backdrop, image, 0.0, PitchForHorizon(250));
  // h - n reaches 198 on frame row 52, which starts over at image row 0.
  for (int n = 8; n <= 52; ++n) ExpectRowShows(n, SkyAt(52 - n, 0));
  for (int n = 53; n < 200; ++n) ExpectRowShows(n, SkyAt(250 - n, 0));
  ExpectRowShows(53, SkyAt(197, 0));
  ExpectRowShows(199, SkyAt(51, 0));
  ExpectBlockOutsideFrameClear();
}

TEST_F(BackdropTest, ColumnWrapsIntoTheNextImageRowAtS319) {
  Compose();
  DrawBackdrop(backdrop, image, 897.2, 0.0);  // 897.2 / 3600 * 1280 = 319.004
  // One column of the image row itself, then 303 of the next.
  ExpectRowShows(8, SkyAt(72, 319));
  EXPECT_EQ(FrameRow(8)[8], *SkyAt(72, 319));
  EXPECT_TRUE(std::equal(SkyAt(73, 0), SkyAt(73, 303), FrameRow(8) + 9));
  for (int k = 0; k < 65; ++k) ExpectRowShows(30 + k, StripAt(k, 319));
}

TEST_F(BackdropTest, HeadingsRepeatEvery90DegreesAndNegativeOnesWrapRound) {
  Compose();
  DrawBackdrop(backdrop, image, 891.6, PitchForHorizon(120));  // s = 317
  const std::vector<uint8_t> reference(image.Block);

  for (double yaw : {-10.0, 891.6 + 900.0, 891.6 + 2700.0}) {  // -3.6 -> -3 -> 317; then 1 and 3 turns on
    std::fill(image.Block.begin(), image.Block.end(), 0);
    DrawBackdrop(backdrop, image, yaw, PitchForHorizon(120));
    EXPECT_EQ(image.Block, reference) << "yaw " << yaw;
  }
}

class BackdropFilesTest : public InScratchFolder {};

TEST_F(BackdropFilesTest, LoadsTheSkyWholeAndTheFirst22000MountainBytes) {
  const std::vector<uint8_t> sky = PatternBytes(320 * 240, 3);  // taller than needed
  const std::vector<uint8_t> mountains = PatternBytes(320 * 69, 4);
  WriteFile("sky.bmp", BitmapBytes(sky));
  WriteFile("mount.bmp", BitmapBytes(mountains));

  Backdrop backdrop;
  LoadBackdrops(backdrop);

  EXPECT_EQ(backdrop.SkyImage, std::vector<uint8_t>(sky.begin(), sky.begin() + 64000));
  ASSERT_EQ(backdrop.MountainImage.size(), 64000u);
  EXPECT_TRUE(std::equal(mountains.begin(), mountains.begin() + 22000, backdrop.MountainImage.begin()));
}

TEST_F(BackdropFilesTest, RefusesMissingOrShortPicturesByName) {
  EXPECT_FATAL_LINE(
      {
        Backdrop b;
        LoadBackdrops(b);
      },
      "sky.bmp: cannot be opened\n");

  WriteFile("sky.bmp", BitmapBytes(PatternBytes(320 * 199, 3)));
  EXPECT_FATAL_LINE(
      {
        Backdrop b;
        LoadBackdrops(b);
      },
      "sky.bmp: holds less than 64000 bytes of pixel data\n");

  WriteFile("sky.bmp", BitmapBytes(PatternBytes(320 * 200, 3)));
  EXPECT_FATAL_LINE(
      {
        Backdrop b;
        LoadBackdrops(b);
      },
      "mount.bmp: cannot be opened\n");

  WriteFile("mount.bmp", BitmapBytes(PatternBytes(320 * 68, 4)));  // 21760 bytes
  EXPECT_FATAL_LINE(
      {
        Backdrop b;
        LoadBackdrops(b);
      },
      "mount.bmp: holds less than 22000 bytes of pixel data\n");
}

}  // namespace
