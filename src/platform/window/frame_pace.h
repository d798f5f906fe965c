// The window's pace: frames shown at a fixed rate on a clock of ticks. A
// frame that is late catches up on the next one; after a stall of more than
// a frame the pace starts afresh rather than racing to make up the lost time.
// Pure arithmetic on the clock readings it is given, so that the rule can be
// checked without waiting.
#pragma once

#include <cstdint>

struct FramePace {
  uint64_t ticksPerFrame = 0;  // ticks between shown frames; 0 = unpaced
  uint64_t nextDeadline = 0;   // when the next frame is due; 0 = pace afresh from the next frame
};

// How many ticks a frame ready at now waits before it is shown (0: at once).
uint64_t TicksToWait(const FramePace& pace, uint64_t now);

// The frame was shown at now: the deadline of the next one.
void FrameShown(FramePace& pace, uint64_t now);
