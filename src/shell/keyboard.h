// The pilot's keys (frame loop step 8) and the reset block that runs after
// a crash (step 7).
#pragma once

#include <cstdint>
#include <vector>

#include "flight/flight_records.h"
#include "shell/camera.h"

struct Platform;

// Console codes of the keys with a command.
enum KeyCode : uint8_t {
  kKeyEsc = 27, kKeyPlus = '+', kKeyMinus = '-', kKeyEyeUp = 'Y', kKeyEyeDown = 'y',
  kKeyAutoLevel = 'a', kKeyThrottleUp = 'd', kKeyThrottleDown = 'e', kKeyReset = 'i',
  kKeyRudderRight = 'x', kKeyRudderLeft = 'z', kKeyExtended = 0,
};
enum ScanCode : uint8_t { kScanUp = 72, kScanLeft = 75, kScanCentre = 76, kScanRight = 77, kScanDown = 80 };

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
