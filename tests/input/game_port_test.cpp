#include "input/game_port.h"

#include <gtest/gtest.h>

#include <memory>

#include "input/scripted_port.h"

namespace {

struct GamePortTest : ::testing::Test {
  std::unique_ptr<Platform> platform = std::make_unique<Platform>();
  ScriptedPort port;
  GamePortReading reading;

  void SetUp() override { InstallScriptedPort(*platform, port); }
  void SetTimers(int a, int b, int c, int d) {
    port.timerPolls[0] = a;
    port.timerPolls[1] = b;
    port.timerPolls[2] = c;
    port.timerPolls[3] = d;
  }
};

TEST_F(GamePortTest, EachAxisCountsThePollsItsTimerRuns) {
  SetTimers(150, 300, 450, 600);
  ReadGamePort(*platform, 3, reading);
  EXPECT_EQ(reading.Joy1X, 150);
  EXPECT_EQ(reading.Joy1Y, 300);
  EXPECT_EQ(reading.Joy2X, 450);
  EXPECT_EQ(reading.Joy2Y, 600);
  EXPECT_EQ(port.pollsOfLastRead, 601);  // the poll that sees the longest timer over ends the read
  EXPECT_EQ(port.writes, 1);
  EXPECT_EQ(port.lastWritten, 0);
}

TEST_F(GamePortTest, ATimerThatNeverEndsStopsTheReadAtTenThousandPolls) {
  SetTimers(200, kTimerNeverEnds, 300, 400);
  ReadGamePort(*platform, 3, reading);
  EXPECT_EQ(reading.Joy1X, 200);
  EXPECT_EQ(reading.Joy1Y, 10000);
  EXPECT_EQ(port.pollsOfLastRead, 10000);
}

// The mode decides which timers the read waits for and which of stick 2's
// axes are counted; stick 1 is counted at every poll.
TEST_F(GamePortTest, TheModeChoosesTheAxesWaitedForAndCounted) {
  struct Case {
    int16_t mode;
    int joy1X, joy1Y, joy2X, joy2Y, polls;
  };
  const Case cases[] = {
      {1, 100, 200, 0, 0, 201}, {2, 100, 200, 5000, 0, 5001}, {3, 100, 200, 5000, 7000, 7001}, {0, 1, 1, 0, 0, 1},
      {-1, 1, 1, 0, 0, 1},      {4, 1, 1, 1, 1, 1},  // no mask, but above 2: every axis counted once
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetTimers(100, 200, 5000, 7000);
    ReadGamePort(*platform, c.mode, reading);
    EXPECT_EQ(reading.Joy1X, c.joy1X);
    EXPECT_EQ(reading.Joy1Y, c.joy1Y);
    EXPECT_EQ(reading.Joy2X, c.joy2X);
    EXPECT_EQ(reading.Joy2Y, c.joy2Y);
    EXPECT_EQ(port.pollsOfLastRead, c.polls);
  }
}

TEST_F(GamePortTest, StickOneTimerOutlastingTheMaskStillCountsWhileTheReadRuns) {
  // Mode 2 waits for Joy2X's 900 polls; Joy2Y is not counted even though it runs.
  SetTimers(300, 50, 900, 2000);
  ReadGamePort(*platform, 2, reading);
  EXPECT_EQ(reading.Joy1Y, 50);
  EXPECT_EQ(reading.Joy2X, 900);
  EXPECT_EQ(reading.Joy2Y, 0);
  EXPECT_EQ(port.pollsOfLastRead, 901);
}

TEST_F(GamePortTest, ModeZeroMakesOnePollWithTimersAlreadyOver) {
  SetTimers(0, 0, 0, 0);
  ReadGamePort(*platform, 0, reading);
  EXPECT_EQ(reading.Joy1X, 0);
  EXPECT_EQ(reading.Joy1Y, 0);
  EXPECT_EQ(port.pollsOfLastRead, 1);
}

TEST_F(GamePortTest, ButtonsAreSampledAtTheLastPollOnly) {
  SetTimers(100, 100, 100, 100);                          // polls 0 .. 100: the last is poll 100
  port.pressedFrom[0] = 0, port.pressedUntil[0] = 100;    // let go just before the end
  port.pressedFrom[1] = 100, port.pressedUntil[1] = 101;  // pressed only at the end
  port.pressedFrom[2] = 50, port.pressedUntil[2] = 60;    // a tap in the middle
  port.pressedFrom[3] = 0, port.pressedUntil[3] = 101;    // held all through
  ReadGamePort(*platform, 3, reading);
  EXPECT_EQ(reading.Joy1Button1, 0);
  EXPECT_EQ(reading.Joy1Button2, 1);
  EXPECT_EQ(reading.Joy2Button1, 0);
  EXPECT_EQ(reading.Joy2Button2, 1);
}

TEST_F(GamePortTest, EachButtonHasItsOwnBit) {
  for (int button = 0; button < 4; ++button) {
    SCOPED_TRACE(button);
    SetTimers(10, 10, 10, 10);
    for (int b = 0; b < 4; ++b) port.pressedFrom[b] = port.pressedUntil[b] = 0;
    port.pressedUntil[button] = 11;
    ReadGamePort(*platform, 3, reading);
    const int16_t pressed[4] = {reading.Joy1Button1, reading.Joy1Button2, reading.Joy2Button1, reading.Joy2Button2};
    for (int b = 0; b < 4; ++b) EXPECT_EQ(pressed[b], b == button ? 1 : 0);
  }
}

TEST_F(GamePortTest, ReadsInARowAreIndependent) {
  SetTimers(400, 500, 600, 700);
  ReadGamePort(*platform, 3, reading);
  SetTimers(40, 50, 60, 70);
  port.pressedUntil[0] = 71;
  ReadGamePort(*platform, 3, reading);
  EXPECT_EQ(reading.Joy1X, 40);
  EXPECT_EQ(reading.Joy1Y, 50);
  EXPECT_EQ(reading.Joy2X, 60);
  EXPECT_EQ(reading.Joy2Y, 70);
  EXPECT_EQ(reading.Joy1Button1, 1);
  SetTimers(40, 50, 60, 70);
  port.pressedUntil[0] = 0;
  ReadGamePort(*platform, 1, reading);  // a lower mode clears stick 2's counts
  EXPECT_EQ(reading.Joy2X, 0);
  EXPECT_EQ(reading.Joy2Y, 0);
  EXPECT_EQ(reading.Joy1Button1, 0);
  EXPECT_EQ(port.writes, 3);
}

}  // namespace
