/*
 * Writes small bitmap files and reads their pixel bytes back through ReadBitmapPixels. One good
 * file shows which bytes are copied; the table of damaged ones shows that each fault ends in a
 * single line naming the file. The size argument counts thousands of bytes, so each buffer must
 * hold that many thousand.
 */
#include "raster/bitmap_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster_test_support.h"

namespace {

class BitmapFileTest : public InScratchFolder {};

TEST_F(BitmapFileTest, ReadsThePixelRowsUnchangedFromByte1078) {
  const std::vector<uint8_t> pixels = PatternBytes(320 * 10, 11);
  WriteFile("ten.bmp", BitmapBytes(pixels));
  std::vector<uint8_t> read(3000, 0);
  // 3 asks for 3000 bytes, which is nine rows of 320 and 120 bytes of the tenth; the file's last
  // 200 bytes stay unread.
  ReadBitmapPixels("ten.bmp", 3, read.data());
  EXPECT_EQ(read, std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3000));
}

struct RefusalCase {
  const char* name;
  std::vector<uint8_t> file;
  const char* line;
};

// InScratchFolder already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class BitmapRefusalTest : public InScratchFolder, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BitmapRefusalTest, IsFatalWithOneLineNamingTheFile) {
  WriteFile("pic.bmp", GetParam().file);
  std::vector<uint8_t> read(3000);
  EXPECT_FATAL_LINE(ReadBitmapPixels("pic.bmp", 3, read.data()), GetParam().line);
}

std::vector<uint8_t> Pixels(size_t count) { return PatternBytes(count, 5); }

std::vector<uint8_t> NotBM() {
  std::vector<uint8_t> file = BitmapBytes(Pixels(3200));
  file[0] = 'P';
  return file;
}

// Apart from the cases about length, the files hold more than the 3000 bytes asked for, so the
// fault named is the one that must be reported, not a lack of data. ShortColourTable puts the
// pixels at 54 + 64 = 118 instead of 1078. The last argument turns each name into the test's name,
// so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapRefusalTest,
    ::testing::Values(
        RefusalCase{"Empty", {}, "pic.bmp: not a bitmap file\n"},
        RefusalCase{"ShorterThanAHeader", std::vector<uint8_t>{'B', 'M', 0, 0, 0}, "pic.bmp: not a bitmap file\n"},
        RefusalCase{"NoSignature", NotBM(), "pic.bmp: not a bitmap file\n"},
        RefusalCase{"TrueColour", BitmapBytes(Pixels(9600), {.bitCount = 24}), "pic.bmp: not an 8-bit bitmap\n"},
        RefusalCase{"RunLengthCoded", BitmapBytes(Pixels(3200), {.compression = 1}),
                    "pic.bmp: compressed, needs an uncompressed bitmap\n"},
        RefusalCase{"Narrow", BitmapBytes(Pixels(3190), {.width = 319}), "pic.bmp: not 320 pixels wide\n"},
        RefusalCase{"NegativeWidth", BitmapBytes(Pixels(3200), {.width = -320}), "pic.bmp: not 320 pixels wide\n"},
        RefusalCase{"ShortColourTable", BitmapBytes(Pixels(3200), {.pixelOffset = 54 + 16 * 4}),
                    "pic.bmp: pixel data does not start at byte 1078\n"},
        RefusalCase{"OneByteShort", BitmapBytes(Pixels(2999)), "pic.bmp: holds less than 3000 bytes of pixel data\n"},
        RefusalCase{"HeaderOnly", BitmapBytes({}), "pic.bmp: holds less than 3000 bytes of pixel data\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BitmapFileTest, AMissingFileIsFatalAndNamesIt) {
  std::vector<uint8_t> read(1000);
  EXPECT_FATAL_LINE(ReadBitmapPixels("absent.bmp", 1, read.data()), "absent.bmp: cannot be opened\n");
}

}  // namespace
