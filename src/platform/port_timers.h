// The emulated game port's four one-shot axis timers and its buttons, as a
// trigger write latches them. Both stick backends (SDL devices, the page's
// gamepads) fill these from their own devices and read the status the same way.
#pragma once

#include <cstdint>

// An axis's timer runs from 100 polls at one end of its travel to 2000 at
// the other, like a 100k pot on a fast machine. An axis with nothing behind
// it never ends.
constexpr uint32_t kShortestTimer = 100;
constexpr uint32_t kLongestTimer = 2000;
constexpr uint32_t kTimerNeverEnds = UINT32_MAX;

struct PortTimers {
  uint32_t timerPolls[4] = {kTimerNeverEnds, kTimerNeverEnds, kTimerNeverEnds, kTimerNeverEnds};  // Joy1X .. Joy2Y
  bool pressed[4] = {};  // Joy1Button1, Joy1Button2, Joy2Button1, Joy2Button2
  uint32_t pollsSinceTrigger = 0;
};

// Timer length for a position `travel` along an axis of `fullTravel` steps
// (0 at one end, fullTravel at the other). Straight through, no dead zone:
// every step of the stick moves the count.
uint32_t TimerPollsAlong(uint32_t travel, uint32_t fullTravel);

// A status read: bits 0-3 set while their timers run, bits 4-7 clear while
// their buttons are held. Each read is one poll.
uint8_t ReadPortStatus(PortTimers& timers);
