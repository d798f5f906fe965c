/*
 * Checks the services around a Platform: screen mode, colour registers, typed keys, game port,
 * tick counter and fatal exit. Most tests make a fresh Platform, call a service and look at the
 * fields it changed. Where a backend matters, the test sets a hook that notes what it was told in
 * a static variable, since the lambdas capture nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/platform.h"
#include "support/fatal_line.h"

namespace {

// Three bytes make a register, so register 10 starts at byte 30. Index 256 gives the end of the
// last register and may only bound a range.
const uint8_t* Register(const Platform& platform, int index) { return platform.colourRegisters + index * 3; }

TEST(VideoMode, GraphicsModeClearsTheScreenLoadsDefaultColoursAndTellsTheBackend) {
  Platform platform;
  // Filled with values other than the expected ones, so that a screen or register left untouched
  // shows.
  std::fill(std::begin(platform.screen), std::end(platform.screen), 9);
  std::fill(std::begin(platform.colourRegisters), std::end(platform.colourRegisters), 7);
  static bool seenGraphics;
  // A static outlives the test, so it is reset in case the test is repeated in one process.
  seenGraphics = false;
  // Notes true only if graphicsMode is already set when the hook runs: the backend must be told
  // after the change.
  platform.hooks.setGraphicsMode = [](Platform& p, bool graphics) { seenGraphics = graphics && p.graphicsMode; };

  SetGraphicsMode(platform);

  EXPECT_TRUE(platform.graphicsMode);
  EXPECT_TRUE(seenGraphics);
  EXPECT_TRUE(std::all_of(std::begin(platform.screen), std::end(platform.screen), [](uint8_t b) { return b == 0; }));
  // The BIOS colours: text white, the blue that starts the first hue wheel,
  // and black in the register a 255-register palette load leaves alone.
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 15), Register(platform, 16)), (std::vector<uint8_t>{63, 63, 63}));
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 6), Register(platform, 7)), (std::vector<uint8_t>{42, 21, 0}));
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 31), Register(platform, 32)), (std::vector<uint8_t>{63, 63, 63}));
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 32), Register(platform, 33)), (std::vector<uint8_t>{0, 0, 63}));
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 45), Register(platform, 46)), (std::vector<uint8_t>{47, 63, 0}));
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 247), Register(platform, 248)), (std::vector<uint8_t>{11, 12, 16}));
  EXPECT_EQ(std::vector<uint8_t>(Register(platform, 255), Register(platform, 256)), (std::vector<uint8_t>{0, 0, 0}));

  SetTextMode(platform);
  EXPECT_FALSE(platform.graphicsMode);
}

TEST(ColourRegisters, ABlockSetsOnlyItsRegistersAndIsCutAtTheEnds) {
  Platform platform;
  uint8_t triples[6 * 3];
  for (int i = 0; i < 18; ++i) triples[i] = static_cast<uint8_t>(i + 1);

  SetColourRegisters(platform, 10, 2, triples);
  EXPECT_EQ(Register(platform, 10)[0], 1);
  EXPECT_EQ(Register(platform, 11)[2], 6);
  EXPECT_EQ(Register(platform, 12)[0], 0);
  EXPECT_EQ(Register(platform, 9)[2], 0);

  // Registers 253 to 255 take the first nine bytes, so the last one written is 9; the other three
  // triples are dropped.
  SetColourRegisters(platform, 253, 6, triples);  // registers 256 and up do not exist
  EXPECT_EQ(Register(platform, 253)[0], 1);
  EXPECT_EQ(Register(platform, 255)[2], 9);
  // Registers -2 and -1 use up bytes 1 to 6, so register 0 starts with 7: the triples are skipped,
  // not moved along.
  SetColourRegisters(platform, -2, 3, triples);  // neither do negative ones
  EXPECT_EQ(Register(platform, 0)[0], 7);
}

TEST(ConsoleKeyboard, KeysComeOutInTheOrderTypedAndNothingWaitsAfterThem) {
  Platform platform;
  EXPECT_FALSE(KeyWaiting(platform));
  EXPECT_EQ(ReadKey(platform), 0);
  // A 0 here is a byte of the input, but ReadKey also gives 0 when nothing waits, so the loop must
  // ask KeyWaiting and not judge by the value.
  platform.consoleInput = {'d', 0, 72, 'Y', 0, 76, 27};
  std::vector<uint8_t> read;
  while (KeyWaiting(platform)) read.push_back(ReadKey(platform));
  EXPECT_EQ(read, (std::vector<uint8_t>{'d', 0, 72, 'Y', 0, 76, 27}));
  EXPECT_EQ(ReadKey(platform), 0);
}

TEST(GamePort, WithoutABackendThePortReadsTimersDoneButtonsUp) {
  Platform platform;
  GamePortWrite(platform, 0);
  // The high four bits are the buttons, set while up; the low four are the timers, clear once
  // done.
  EXPECT_EQ(GamePortRead(platform), 0xF0);

  static uint8_t written;
  platform.hooks.gamePortWrite = [](Platform&, uint8_t value) { written = value; };
  platform.hooks.gamePortRead = [](Platform&) -> uint8_t { return 0x3C; };
  GamePortWrite(platform, 0x55);
  EXPECT_EQ(written, 0x55);
  EXPECT_EQ(GamePortRead(platform), 0x3C);
}

TEST(BiosTicks, CountsEighteenPointTwoTicksPerSecond) {
  using Clock = std::chrono::steady_clock;
  const auto before = Clock::now();
  const int32_t first = BiosTicks();
  const auto afterFirst = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const auto beforeSecond = Clock::now();
  const int32_t second = BiosTicks();
  const auto after = Clock::now();

  // The two readings are at least (beforeSecond - afterFirst) and at most
  // (after - before) apart; each reading is cut to whole ticks.
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  EXPECT_GE(first, 0);
  // For a gap of exactly 0.4 s, 7.28 ticks, this accepts 6 to 9. Measuring around both calls keeps
  // the bounds true when the machine is slow.
  EXPECT_GE(second - first, std::floor(seconds(beforeSecond - afterFirst) * 18.2) - 1);
  EXPECT_LE(second - first, std::ceil(seconds(after - before) * 18.2) + 1);
}

TEST(FatalExit, PrintsTheLineAsGivenAndEndsWithStatusOne) {
  EXPECT_FATAL_LINE(FatalExit("Sorry, cant get memory for Image buffer.\n"),
                    "Sorry, cant get memory for Image buffer.\n");
}

}  // namespace
