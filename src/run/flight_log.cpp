#include "run/flight_log.h"

void LogFlownFrame(FlightLog& log, int32_t frame, const std::vector<uint8_t>& keys, const GamePortReading* reading) {
  // Frames are flown one after another from 0; a counter wrapped past
  // INT32_MAX leaves a flight too long to fly again, and it is not logged.
  if (frame < 0 || static_cast<size_t>(frame) > log.frames.size()) return;
  log.frames.resize(static_cast<size_t>(frame));
  LoggedFrame& logged = log.frames.emplace_back();
  logged.keys = keys;
  logged.sticksRead = reading != nullptr;
  if (reading) logged.reading = *reading;
}

void ForgetFramesFrom(FlightLog& log, int32_t frame) {
  if (frame >= 0 && static_cast<size_t>(frame) < log.frames.size()) log.frames.resize(static_cast<size_t>(frame));
}
