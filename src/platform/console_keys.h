// The codes the console keyboard gives the simulator: an ordinary key as
// its ASCII code, an extended key (cursor block, keypad) as 0 followed by
// its scan code. Every backend and reader of keys uses these names.
#pragma once

#include <cstdint>

enum ConsoleCode : uint8_t { kKeyExtended = 0, kKeyBackspace = 8, kKeyEnter = 13, kKeyEsc = 27 };

enum ScanCode : uint8_t { kScanUp = 72, kScanLeft = 75, kScanCentre = 76, kScanRight = 77, kScanDown = 80 };
