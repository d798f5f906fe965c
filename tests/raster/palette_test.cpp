/*
 * Loads palette files of different lengths into colour registers preset to 63 and checks which
 * bytes change. Three bytes make one register, so registers 0 to 254 take bytes 0 to 764, and
 * register 255 must keep its preset whatever the file holds.
 */
#include "raster/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/platform.h"
#include "raster_test_support.h"

namespace {

class PaletteTest : public InScratchFolder {
 protected:
  // Every register starts at 63 so that whatever LoadPalette sets shows.
  void SetUp() override {
    // This override replaces the base SetUp, so the base must be called here or its folder is
    // never prepared.
    InScratchFolder::SetUp();
    std::fill_n(platform->colourRegisters, kColourRegisterBytes, 63);
  }

  // Distinct 6-bit values.
  static std::vector<uint8_t> PaletteBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // The values run 1, 8, 15 and so on, and repeat only after 64 bytes, so a copy shifted by a
    // few bytes would not match.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + 1) % 64);
    return bytes;
  }

  const uint8_t* Registers() const { return platform->colourRegisters; }

  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
};

TEST_F(PaletteTest, AFullFileSetsRegistersUpTo254AndLeaves255) {
  const std::vector<uint8_t> file = PaletteBytes(768);
  WriteFile("full.pal", file);
  LoadPalette("full.pal", *platform);

  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 765, Registers()));
  EXPECT_EQ(std::vector<uint8_t>(Registers() + 765, Registers() + 768), std::vector<uint8_t>(3, 63));
}

TEST_F(PaletteTest, OnlyTheFirst768BytesOfALongerFileCount) {
  std::vector<uint8_t> file = PaletteBytes(768);
  // 42 differs from the preset 63, so a tail byte that reached register 255 would show.
  const std::vector<uint8_t> tail(500, 42);
  file.insert(file.end(), tail.begin(), tail.end());
  WriteFile("long.pal", file);
  LoadPalette("long.pal", *platform);

  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 765, Registers()));
  EXPECT_EQ(Registers()[765], 63);
}

TEST_F(PaletteTest, AShortFileFillsWhatItReachesAndTheRestIsBlack) {
  const std::vector<uint8_t> file = PaletteBytes(100);  // 33 triples and one red
  WriteFile("short.pal", file);
  LoadPalette("short.pal", *platform);

  EXPECT_TRUE(std::equal(file.begin(), file.end(), Registers()));
  // Byte 99 is the red of register 33; its green and blue, and all registers after it up to 254,
  // must drop from 63 to 0.
  EXPECT_TRUE(std::all_of(Registers() + 100, Registers() + 765, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(Registers()[765], 63);
}

TEST_F(PaletteTest, AMissingFileIsFatalAndNamesIt) {
  EXPECT_FATAL_LINE(LoadPalette("qorvan.pal", *platform), "Cannot open palette file qorvan.pal\n");
}

}  // namespace
