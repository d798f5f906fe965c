// Fuzzes the replay file: a refused one must say where and why in one
// line; an accepted one is flown for a few dozen frames, sticks and all.

#include <cstdint>
#include <string>

#include "fuzz_harness.h"
#include "run/replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("FUZZ.RPL", data, size);
  Replay replay;
  std::string error;
  if (!LoadReplay("FUZZ.RPL", replay, error)) {
    CheckOneLine(error, false);
    if (!error.starts_with("FUZZ.RPL:")) CheckOneLine("", false);  // must name the file
    return 0;
  }
  if (!FlyScratchWorld(40, std::move(replay))) CheckOneLine("", false);  // the world itself is good
  return 0;
}
