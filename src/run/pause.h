// Pause: the frame loop stands still, no frame is flown or counted, and the
// screen stays up with "paused" beside it; the sound fades out and back in.
// The frames flown after a pause are those an unpaused flight with the same
// inputs per frame gives.
#pragma once

struct Run;

void PauseRun(Run& run);
void GoOn(Run& run);

// One pass of the loop while paused: the screen shown again (which also
// keeps the window's pace and gathers its keys), then the keys looked at.
// P goes on; Esc goes on and ends the flight in the frame that follows;
// Backspace goes on with a rewind. Every other key is dropped.
void PausedPass(Run& run);
