// The field around the pilot: wind in the grass and trees, made from noise,
// so that a dead engine is never digital silence. Each ear has its own noise,
// as outdoors: a rush (the noise's average over the last 32 samples, about
// 1 kHz and down) and a rustle (the noise itself); the gusts, shared, come and
// go over a second or two. About -50 dB under full scale at full volume:
// heard in the quiet, never over the aircraft. Four noise generators side by
// side keep the bed cheap.
#pragma once

#include <cstdint>

constexpr int kBedAverage = 32;  // samples in the rush's average: a power of two

struct OutdoorBed {
  uint32_t noise[4] = {0x2545F491u, 0x6C8E9CF5u, 0x9E3779B9u, 0x7F4A7C15u};  // each sample's: left high, right low
  int32_t recent[2][kBedAverage] = {};                                       // each ear's last noise values, a ring
  int32_t sum[2] = {};                                                       // of each ring
  uint32_t at = 0;                                                           // samples made
  float gust = 0.0f, gustTarget = 0.6f;  // the wind's strength, 0 to 1, and where it heads
  int gustLeft = 0;                      // samples until the gust changes course
};

// count samples (at most 64) of the bed for each ear at gain (of full scale), into left and right.
void MakeOutdoorBed(OutdoorBed& bed, float gain, float* left, float* right, int count);
