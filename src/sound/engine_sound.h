// The engine heard from where the pilot stands: a synthesiser that turns one
// frame's state into that frame's samples (mono, 16-bit, 44100 Hz).
//
// What is heard:
//   - a glow engine (the aeroplane flight model): a buzzing pulse tone, its
//     fundamental 45 Hz at idle (throttle 0) to 245 Hz at throttle 200, rising
//     as the square root of the throttle (the rpm comes quickly off idle:
//     155 Hz at throttle 60), up to 10 % higher as airspeed unloads the
//     propeller (fully at 30 units a frame); idle is 9 dB below full throttle,
//     and the loudness too rises as the square root of the throttle;
//   - electric rotors (the hovering flight model): four slightly detuned rotor
//     tones of 70 Hz at throttle 0 to 350 Hz at 200, with a blade-pass buzz at
//     twice that, getting louder with the throttle;
//   - distance: a unit is about a centimetre and the eye stands 150 up; the
//     level is full within 500 units (5 m, closer than a model is flown) and
//     falls as 500 / distance beyond; a low-pass filter, the average over the
//     last 2 sqrt(distance / 500) samples (1 to 16, the oldest in part), closes from
//     about 10 kHz at 500 units as 10 kHz * sqrt(500 / distance), so the far
//     aircraft sounds darker (4 kHz at 3000 units, 30 m; 1.2 kHz at the most);
//   - Doppler: the pitch is multiplied by c / (c + v), v the change of distance
//     over the frame's real time (its samples / 44100 s), c = 34300 units a second;
//   - a crash is a short thud, and the engine then stays dead until an i reset,
//     which restarts it at idle; rolling on the ground rumbles with speed.
//
// Everything is integer arithmetic per sample and a few IEEE additions,
// multiplications, divisions and square roots per frame, so the same flight
// gives the same samples on every machine and in the browser.
#pragma once

#include <cstdint>

#include "sound/noise.h"

// What one frame left behind, as far as the sound needs it. The shell fills it
// after the frame's update; the synthesiser reads nothing else.
struct SoundFrame {
  int16_t throttle = 0;               // the wrapping channel; held to 0..200 for the sound only
  bool electric = false;              // rotors, else a glow engine
  double airspeed = 0.0;              // units the aircraft moved in this frame
  double aircraft[3] = {};            // the aircraft's position, units
  double eye[3] = {0.0, 150.0, 0.0};  // the pilot's eye, units
  bool onGround = false;              // standing or rolling on the ground
  bool crashed = false;               // this frame's update touched down too fast and asked for the reset
  bool resetStep = false;             // this frame's update put the aircraft back at its start
};

// The synthesiser's memory from one frame to the next. A fresh record starts
// the engine at the first frame's throttle, faded in over that frame.
struct EngineSound {
  Noise noise;
  uint32_t rotorPhase[4] = {0u, 0x40000000u, 0x80000000u, 0xC0000000u};  // the rotors start apart
  uint32_t bladePhase = 0;
  uint32_t thudPhase = 0;
  double frequency = -1.0;  // the engine's own fundamental, Hz, before Doppler; below 0 until the first frame
  uint32_t increment = 0;   // phase step of the heard fundamental at the end of the last frame
  int32_t engineLevel = 0;  // engine loudness with distance, at the end of the last frame
  int32_t rumbleLevel = 0;
  int32_t rumbleFilter[2] = {};
  int32_t heardInputs[16] = {};  // the distance filter's last inputs, a ring
  uint32_t heardAt = 0;          // where the next input goes in the ring
  int32_t heardSum = 0;          // of the last heardLength inputs
  int heardLength = 1;           // whole samples the distance filter averages ...
  int32_t heardFraction = 0;     // ... and this share (of 65536) of the one before them
  int32_t thudEnvelope = 0;      // of 2^30
  int32_t thudClick = 0;         // the thud's noise attack, of 2^30
  int32_t thudLevel = 0;
  bool engineDead = false;
  bool crashPending = false;  // the last frame crashed: the reset that follows is no restart
  int dopplerHold = 0;        // frames still to hear without Doppler after the aircraft jumped
  double previousDistance = -1.0;
};

constexpr double kSpeedOfSound = 34300.0;  // units a second
constexpr double kNearDistance = 500.0;    // full loudness within this distance

// Writes count samples of the frame at volume (0 to 100) into samples.
void SynthesiseFrame(EngineSound& sound, const SoundFrame& frame, int volume, int16_t* samples, int count);
