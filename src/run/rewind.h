// Rewind: the flight taken back a stretch of frames and left to go on from
// exactly the state it had then. The run flies its own logged inputs
// (flight_log.h) again from the start in a fresh simulation, unseen and
// unheard: the aircraft, flight state, controls, camera, zoom, eye, stick
// channels, image buffer and engine sound come back bit for bit.
#pragma once

#include <cstdint>

struct Run;

// The frames one rewind goes back: 150 at the bundled flight models' frame
// time of 0.1 (15 s of their flight, 5 s at 30 frames a second), and the
// same stretch of flight time for any other frame time.
int32_t RewindFrames(double frameTime);

// Flies the run's simulation again from its start up to (not including)
// frame `to`, with what the log holds for those frames; the log forgets the
// frames from `to` on. The backend, the keys waiting and the sticks' own
// source are left as they were.
void FlyAgainTo(Run& run, int32_t to);

// A frame that goes back run.rewindFrames frames (to the start at most)
// instead of flying: the simulation flown again to there, the frames from
// there on forgotten, and "rewound" said beside the picture.
void RewindInsteadOfFlying(Run& run);
