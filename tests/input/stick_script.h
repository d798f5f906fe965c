// Sticks whose readings come from a list, as a replay gives them, with
// every reading the calibration and the frames take written down.
#pragma once

#include <vector>

#include "input/sticks.h"

inline GamePortReading Counts(int16_t j1x, int16_t j1y, int16_t j2x, int16_t j2y) {
  GamePortReading r;
  r.Joy1X = j1x, r.Joy1Y = j1y, r.Joy2X = j2x, r.Joy2Y = j2y;
  return r;
}

inline GamePortReading WithButtons(GamePortReading r, int16_t b11, int16_t b12, int16_t b21, int16_t b22) {
  r.Joy1Button1 = b11, r.Joy1Button2 = b12, r.Joy2Button1 = b21, r.Joy2Button2 = b22;
  return r;
}

struct StickScript {
  std::vector<GamePortReading> readings;  // given out in order; past the end the last one stands
  size_t next = 0;
  std::vector<bool> heard;  // the calibrating flag of every reading heard
};

inline void UseScript(StickInput& sticks, StickScript& script) {
  sticks.readPort = [&script](Platform&, int16_t, bool, GamePortReading& reading) {
    if (script.next < script.readings.size()) reading = script.readings[script.next++];
  };
  sticks.onReading = [&script](const GamePortReading&, bool calibrating) { script.heard.push_back(calibrating); };
}
