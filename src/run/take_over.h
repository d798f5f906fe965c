// Take over: while a replay plays, a flight key of the pilot's hands the
// controls to the pilot from that frame on. The replay's lines of that frame
// and after are dropped; the keys and readings flown so far stay the
// replay's, so a recording of the run holds the replay up to that frame and
// the pilot after it, and replays to the same flight.
#pragma once

#include <cstdint>

struct Run;

void TakeOver(Run& run, int32_t frame);

// A replay in the window that has come to its Esc: instead of the end, the
// flight stays the pilot's (the replay dropped from the frame after), and
// the band says so.
void OfferToFlyOn(Run& run, int32_t frame);
