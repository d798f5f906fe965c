// The aircraft heard from where the pilot stands, in a field: a synthesiser
// that turns one frame's state into that frame's samples (16-bit, 44100 Hz,
// stereo or mono).
//
// What is heard:
//   - a glow engine (the aeroplane flight model): a firing pulse and the
//     propeller's second harmonic, band-limited (a table per octave), with exhaust
//     noise. Its fundamental runs from 45 Hz at idle (throttle 0) to 245 Hz at
//     throttle 200 in proportion to the throttle, up to 10 % higher as airspeed
//     unloads the propeller; the rpm follows the throttle with the lag of a
//     real engine (a time constant of 0.35 s up, 0.7 s down), and at idle
//     each firing cycle is a little longer or shorter, louder or softer than
//     the last;
//   - electric rotors (the hovering flight model): four rotors, each with its
//     own speed (the roll, pitch and yaw sticks speed some up and slow the
//     others, as a quadcopter's controller does), 70 Hz at throttle 0 to
//     350 Hz at 200; the blade pass (twice the shaft rate) is the tone heard,
//     the shaft rate 14 dB under it, and each motor's whine at seven times
//     its shaft rate; the motors spool in 60 ms up, 90 ms down;
//   - a crash: a crunch of breaking parts over a low body falling in pitch;
//     the engine then stays dead until an i reset restarts it at idle;
//     rolling on the ground rumbles with speed (nothing below hearing);
//   - the field: a quiet bed of wind in the grass and trees, made from noise
//     in gusts, under everything and different in each ear;
//   - distance: a unit is about a centimetre; the level is full within 500
//     units (5 m) and falls as 500 / distance beyond; a low-pass (the average
//     of the last 2 sqrt(distance / 500) samples, 1 to 15, the oldest in
//     part) closes from about 10 kHz at 500 units as 10 kHz * sqrt(500 /
//     distance), so the far aircraft sounds darker; the sound takes
//     distance / 34300 seconds to arrive (up to 2 s, 680 m), which
//     gives the Doppler shift of a pass as it does outdoors;
//   - directivity: louder and brighter from in front of the aircraft and
//     from the glow engine's exhaust side (its right), duller from behind;
//   - placement: panned between the ears (equal power) by the aircraft's
//     bearing from the centre of the view; mono sums the two.
//
// Everything is integer arithmetic and IEEE arithmetic in a fixed order
// with no fused operations and no library function but the square root,
// over 32-bit phases and xorshift noise, so the same flight gives the same
// samples on every machine and in the browser. Each sample's work is kept
// free of long chains from one sample to the next (running sums, not
// recursive filters, wherever a part sounds all the time), for speed.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/noise.h"
#include "sound/outdoor_bed.h"

// What one frame left behind, as far as the sound needs it. The shell fills it
// after the frame's update; the synthesiser reads nothing else.
struct SoundFrame {
  int16_t throttle = 0;                       // the wrapping channel; held to 0..200 for the sound only
  double roll = 0.0, pitch = 0.0, yaw = 0.0;  // the other sticks, -1 to 1 (right, forward, right)
  bool electric = false;                      // rotors, else a glow engine
  double airspeed = 0.0;                      // units the aircraft moved in this frame
  double aircraft[3] = {};                    // the aircraft's position, units
  double nose[3] = {0.0, 0.0, 1.0};           // the aircraft's forward, a unit vector
  double wing[3] = {1.0, 0.0, 0.0};           // the aircraft's right, a unit vector
  double eye[3] = {0.0, 150.0, 0.0};          // the pilot's eye, units
  double viewRight[3] = {1.0, 0.0, 0.0};      // the view's right, a unit vector across its centre
  bool onGround = false;                      // standing or rolling on the ground
  bool crashed = false;                       // this frame's update touched down too fast and asked for the reset
  bool resetStep = false;                     // this frame's update put the aircraft back at its start
};

// How the samples are wanted.
struct SoundOutput {
  int volume = 100;  // 0 to 100, heard as loudness: the gain is (volume / 100)^1.5
  int channels = 2;  // 2: left and right interleaved; 1: mono
};

constexpr uint32_t kSoundDelayRing = 131072;  // power of two: 3 s of the aircraft's sound on its way

// The synthesiser's memory from one frame to the next. A fresh record starts
// the engine at the first frame's throttle, faded in over that frame.
struct EngineSound {
  Noise noise;
  uint32_t phase[4] = {0u, 0x40000000u, 0x80000000u, 0xC0000000u};  // the rotors start apart
  uint32_t whinePhase[4] = {};
  double shaftHz[4] = {-1.0, -1.0, -1.0,
                       -1.0};  // the engine's (or each rotor's) own rate; below 0 until the first frame
  float cycleStretch = 1.0f;   // the idle's irregularity: this firing cycle's length ...
  float cycleGain = 1.0f;      // ... and loudness
  float level = 0.0f;          // the voice's loudness at the aircraft, end of the last frame
  float rumbleLevel = 0.0f;
  float rumbleLow[2] = {}, rumbleHigh[2] = {};  // its low-pass, and the high-pass under it
  float crashEnvelope = 0.0f, crashBody = 0.0f, crashLevel = 0.0f;
  uint32_t crashPhase = 0;
  int crunchLeft = 0;       // samples left of the present grain of the crunch
  float crunchGain = 0.0f;  // its loudness
  // The sound on its way to the pilot, of 2^30 at full scale.
  std::vector<int32_t> travelling = std::vector<int32_t>(kSoundDelayRing);
  uint32_t written = 0;
  double delay = -1.0;  // samples, at the end of the last frame; below 0 until the first frame
  // What the pilot hears of it: loudness and placement at the end of the last frame ...
  float heard = 0.0f, left = 0.0f, right = 0.0f;
  bool placed = false;  // ... once there was a last frame
  // ... and its low-pass: the average of the last heardLength arrivals and a share of the one before.
  int32_t heardInputs[16] = {};  // a ring, of 2^15 at full scale
  uint32_t heardAt = 0;
  int32_t heardSum = 0;
  int heardLength = 1;
  int32_t heardFraction = 0;  // of 65536
  OutdoorBed bed;
  bool engineDead = false;
  bool crashPending = false;  // the last frame crashed: the reset that follows is no restart
  int jumpHold = 0;           // frames still to take the distance as it is after the aircraft jumped
};

constexpr double kSpeedOfSound = 34300.0;  // units a second
constexpr double kNearDistance = 500.0;    // full loudness within this distance

// Writes count sample frames of the frame (count * output.channels samples) into samples.
void SynthesiseFrame(EngineSound& sound, const SoundFrame& frame, const SoundOutput& output, int16_t* samples,
                     int count);
