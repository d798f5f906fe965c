// What a run does around the simulation of each frame: the replay's keys,
// the end after --frames or a stop signal, the sound, and every output of
// the table (outputs.h). RunFrame calls these between the simulation's halves.
#pragma once

#include <cstdint>

struct Run;

// The screen of frame has just been shown: the outputs that look at it
// (the frame dumps), and the replay's keys of the frame queued behind the
// keys the backend collected.
void AfterFrameShown(Run& run, int32_t frame);

// Frame has been flown and counted: the run ended after --frames or a stop
// signal (an Esc recorded in its place), the frame heard, and the outputs
// written (its keys recorded, its telemetry row, its sound).
void AfterFrameFlown(Run& run, int32_t frame);
