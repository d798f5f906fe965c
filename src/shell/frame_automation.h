// What a run does around the simulation of each frame: the frame dumps, the
// replay's keys, the end after --frames or a stop signal, the recording, the
// telemetry and the sound. RunFrame calls these between the simulation's
// halves; a new per-frame output (a plot) belongs in AfterFrameFlown.
#pragma once

#include <cstdint>

struct Simulator;

// The screen of frame has just been shown: written to the dump folder, and
// the replay's keys of the frame queued behind the keys the backend collected.
void AfterFrameShown(Simulator& simulator, int32_t frame);

// Frame has been flown and counted: the run ended after --frames or a stop
// signal (an Esc recorded in its place), the frame's keys recorded, its
// telemetry row written, its sound heard.
void AfterFrameFlown(Simulator& simulator, int32_t frame);
