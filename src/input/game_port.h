// Reading the game port once: up to four analogue axis timers counted by
// polling, and the four fire buttons sampled at the last poll.
#pragma once

#include <cstdint>

struct Platform;

struct GamePortReading {
  int16_t Joy1X = 0, Joy1Y = 0, Joy2X = 0, Joy2Y = 0;
  int16_t Joy1Button1 = 0, Joy1Button2 = 0, Joy2Button1 = 0, Joy2Button2 = 0;
};

constexpr int kMaxGamePortPolls = 10000;

// mode is the joystickMode: it chooses which axis timers the read waits for.
void ReadGamePort(Platform& platform, int16_t mode, GamePortReading& reading);
