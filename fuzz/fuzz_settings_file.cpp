// Fuzzes the settings file: a refused one must say where and why in one
// line; an accepted one must take a saved setting and read back as before
// with it, so that a save never leaves a file the next start refuses.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_harness.h"
#include "options/settings_in_force.h"

namespace {

bool Read(CommandLine& commandLine, SettingsInForce& inForce, std::string& error) {
  const char* const argv[] = {"rcsim", "--headless", "--settings-file", "rcsim.conf"};
  return ReadCommandLineAndSettings(4, argv, nullptr, nullptr, "", commandLine, inForce, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("rcsim.conf", data, size);
  CommandLine before;
  SettingsInForce inForce;
  std::string error;
  if (!Read(before, inForce, error)) {
    CheckOneLine(error, false);
    if (!error.starts_with("rcsim.conf")) CheckOneLine("", false);  // must name the file
    return 0;
  }
  if (!SaveSettingsFile("rcsim.conf", {{"volume", "37", 0}}, error)) {
    CheckOneLine(error, false);  // only a file near the size bound is refused
    return 0;
  }
  CommandLine after;
  if (!Read(after, inForce, error) || after.volume != 37 || after.scale != before.scale ||
      after.stickMaps != before.stickMaps || after.modelFileName != before.modelFileName) {
    CheckOneLine("", false);
  }
  return 0;
}
