/*
 * Works out how long a frame waits, then sets the next deadline from the old one so that small
 * delays do not add up.
 */
#include "platform/window/frame_pace.h"

uint64_t TicksToWait(const FramePace& pace, uint64_t now) {
  if (pace.ticksPerFrame == 0 || pace.nextDeadline == 0 || now >= pace.nextDeadline) return 0;
  return pace.nextDeadline - now;
}

void FrameShown(FramePace& pace, uint64_t now) {
  if (pace.ticksPerFrame == 0) return;
  // With 10 ticks a frame and a deadline of 100, a frame shown at 105 sets 110, but one at 111
  // sets 121.
  const bool fresh = pace.nextDeadline == 0 || now > pace.nextDeadline + pace.ticksPerFrame;
  pace.nextDeadline = (fresh ? now : pace.nextDeadline) + pace.ticksPerFrame;
}
