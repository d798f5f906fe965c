// The inputs of the flight as it stands, frame by frame of the simulation:
// the codes its keys step took and the stick reading it mapped. A flight is a
// function of these, so flying them again in a fresh simulation gives every
// frame back bit for bit (rewind.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/game_port.h"

struct LoggedFrame {
  std::vector<uint8_t> keys;
  bool sticksRead = false;
  GamePortReading reading{};
};

struct FlightLog {
  GamePortReading startReading{};   // the sticks' reading as the calibration left it
  std::vector<LoggedFrame> frames;  // index: the simulation's frame number
};

// What frame (the simulation's frame just flown) took; a frame flown again
// after a rewind replaces what the abandoned branch left there.
void LogFlownFrame(FlightLog& log, int32_t frame, const std::vector<uint8_t>& keys, const GamePortReading* reading);

// Forgets frame and every later one.
void ForgetFramesFrom(FlightLog& log, int32_t frame);
