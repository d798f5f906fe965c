// The pilot's keys and the reset block that runs after a crash or an 'i'.
#pragma once

#include <cstdint>
#include <vector>

#include "flight/flight_records.h"
#include "platform/console_keys.h"
#include "sim/camera.h"

struct Platform;

// Console codes of the letter keys with a command; Esc and the cursor keys
// are the console's own (console_keys.h).
enum CommandKey : uint8_t {
  kKeyPlus = '+',
  kKeyMinus = '-',
  kKeyEyeUp = 'Y',
  kKeyEyeDown = 'y',
  kKeyAutoLevel = 'a',
  kKeyThrottleUp = 'd',
  kKeyThrottleDown = 'e',
  kKeyReset = 'i',
  kKeyRudderRight = 'x',
  kKeyRudderLeft = 'z',
};

struct KeyTargets {
  ControlInputs& controls;
  Camera& camera;
  FlightState& flight;
  bool& quit;
};

// Carries out every waiting key in the order typed; codesRead receives
// every code taken from the console, for the flight recorder.
void HandleKeys(Platform& platform, KeyTargets targets, std::vector<uint8_t>& codesRead);

// Controls, position, speed and the view back to their start values.
// resetRequest stays set: the flight model takes it up in the same frame.
void RunResetBlock(ControlInputs& controls, FlightState& flight, Camera& camera);
