// Fuzzes the flight-model file: whatever numbers it holds (none are range
// tested) are flown for a few dozen frames in which every command is used.

#include <cstdint>

#include "fuzz_harness.h"
#include "run/replay.h"
#include "sim/keyboard.h"

namespace {

Replay EveryCommand() {
  Replay r;
  AddReplayKeys(r, 0, std::vector<uint8_t>(20, kKeyThrottleUp));  // full throttle
  AddReplayKeys(r, 2, {kKeyExtended, kScanUp, kKeyExtended, kScanRight, kKeyRudderRight});
  AddReplayKeys(r, 6, {kKeyPlus, kKeyPlus, kKeyEyeUp, kKeyAutoLevel});
  AddReplayKeys(r, 12, {kKeyExtended, kScanDown, kKeyExtended, kScanLeft, kKeyRudderLeft, kKeyMinus});
  AddReplayKeys(r, 18, {kKeyExtended, kScanCentre, kKeyEyeDown, kKeyThrottleDown});
  AddReplayKeys(r, 24, {kKeyReset});
  for (int press = 0; press < 4; ++press)
    AddReplayKeys(r, 26, {kKeyExtended, kScanUp});  // cursor up four times over: a loop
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
