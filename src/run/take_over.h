// Take over: while a replay plays, a flight key of the pilot's (or a stick
// moved) hands the
// controls to the pilot from that frame on. The replay's lines of that frame
// and after are dropped; the keys and readings flown so far stay the
// replay's, so a recording of the run holds the replay up to that frame and
// the pilot after it, and replays to the same flight.
#pragma once

#include <cstdint>

struct Run;

void TakeOver(Run& run, int32_t frame);

// While a replay plays with the pilot's own sticks live (a replay without
// readings), whether one of them has moved more than a tenth of its travel
// from where it stood when the flight began: that takes over too.
bool SticksMovedPast(const Run& run);

// A replay in the window that has come to its Esc: instead of the end, the
// flight stays the pilot's (the replay dropped from the frame after), and
// the band says so.
void OfferToFlyOn(Run& run, int32_t frame);
