// The field around the pilot: wind in the grass and trees, made from noise,
// so that a dead engine is never digital silence. Each ear has its own noise,
// as outdoors; the gusts, shared, come and go over a few seconds. About
// -48 dB under full scale at full volume: heard in the quiet, never over the
// aircraft.
#pragma once

#include <cstdint>

#include "sound/noise.h"

struct OutdoorBed {
  Noise noise[2] = {{0x2545F491u}, {0x6C8E9CF5u}};  // left, right
  float wind[2][2] = {};                            // each ear's two-pole low-pass: the broad rush
  float leaves[2] = {};                             // each ear's low-pass under the rustle
  float gust = 0.0f, gustTarget = 0.6f;             // the wind's strength, 0 to 1, and where it heads
  int gustLeft = 0;                                 // samples until the gust changes course
};

// count samples of the bed for each ear, at gain (of full scale), added into left and right.
void AddOutdoorBed(OutdoorBed& bed, float gain, float* left, float* right, int count);
