// Checks of a whole game-port reading, shared by the tests of the emulated ports.
#pragma once

#include <gtest/gtest.h>

#include "input/game_port.h"

inline void ExpectCounts(const GamePortReading& r, int j1x, int j1y, int j2x, int j2y) {
  EXPECT_EQ(r.Joy1X, j1x);
  EXPECT_EQ(r.Joy1Y, j1y);
  EXPECT_EQ(r.Joy2X, j2x);
  EXPECT_EQ(r.Joy2Y, j2y);
}

inline void ExpectButtons(const GamePortReading& r, int b11, int b12, int b21, int b22) {
  EXPECT_EQ(r.Joy1Button1, b11);
  EXPECT_EQ(r.Joy1Button2, b12);
  EXPECT_EQ(r.Joy2Button1, b21);
  EXPECT_EQ(r.Joy2Button2, b22);
}
