// The keys the run answers itself, taken out of the console's waiting codes
// before the simulator's key table reads them, so that they never reach it:
// Backspace rewinds, P (or p) pauses. The pilot's flight keys are only looked
// at: while a replay plays, one of them takes the controls over.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/console_keys.h"

enum RunKey : uint8_t {
  kKeyRewind = kKeyBackspace,
  kKeyPause = 'p',
  kKeyPauseShifted = 'P',
};

struct RunKeysTaken {
  int rewinds = 0;
  int pauses = 0;          // presses of P: each one pauses or goes on
  bool flightKey = false;  // a code left waiting is one of the pilot's flight keys
  bool zoomKey = false;    // + or - among them
  bool esc = false;        // an Esc is left waiting
};

RunKeysTaken TakeRunKeys(std::deque<uint8_t>& waiting);
