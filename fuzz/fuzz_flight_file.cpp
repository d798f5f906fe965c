// Fuzzes the flight-model file: whatever numbers it holds (none are range
// tested) are flown for a few dozen frames in which every command is used.

#include <cstdint>

#include "fuzz_harness.h"
#include "shell/keyboard.h"
#include "shell/replay.h"

namespace {

Replay EveryCommand() {
  Replay r;
  r.keys[0] = std::vector<uint8_t>(20, kKeyThrottleUp);  // full throttle
  r.keys[2] = {kKeyExtended, kScanUp, kKeyExtended, kScanRight, kKeyRudderRight};
  r.keys[6] = {kKeyPlus, kKeyPlus, kKeyEyeUp, kKeyAutoLevel};
  r.keys[12] = {kKeyExtended, kScanDown, kKeyExtended, kScanLeft, kKeyRudderLeft, kKeyMinus};
  r.keys[18] = {kKeyExtended, kScanCentre, kKeyEyeDown, kKeyThrottleDown};
  r.keys[24] = {kKeyReset};
  r.keys[26] = std::vector<uint8_t>(8, kKeyExtended);  // cursor up, eight times over: a loop
  for (size_t i = 1; i < r.keys[26].size(); i += 2) r.keys[26][i] = kScanUp;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("TRAINER.FM", data, size);
  // The reader refuses nothing and the fixture's model loads: no run may end early.
  if (!FlyScratchWorld(40, EveryCommand())) CheckOneLine("", false);
  return 0;
}
