/*
 * Models one-shot timers as poll counts: a position becomes a length, and each status read
 * compares the lengths with the polls since the trigger.
 */
#include "platform/port_timers.h"

uint32_t TimerPollsAlong(uint32_t travel, uint32_t fullTravel) {
  if (fullTravel == 0) return kShortestTimer;
  if (travel > fullTravel) travel = fullTravel;
  // Position 128 of 255 gives 100 + 128 * 1900 / 255 = 1053 polls.
  return kShortestTimer + static_cast<uint32_t>(uint64_t{travel} * (kLongestTimer - kShortestTimer) / fullTravel);
}

uint8_t ReadPortStatus(PortTimers& timers) {
  uint8_t status = 0;
  for (int axis = 0; axis < 4; ++axis) {
    if (timers.pollsSinceTrigger < timers.timerPolls[axis]) status |= static_cast<uint8_t>(1u << axis);
  }
  for (int button = 0; button < 4; ++button) {
    if (!timers.pressed[button]) status |= static_cast<uint8_t>(0x10u << button);
  }
  if (timers.pollsSinceTrigger < kTimerNeverEnds) ++timers.pollsSinceTrigger;
  return status;
}
