// The program's name and version, written at the top of the flight screen
// and of the stick calibration screens.
#pragma once

inline constexpr const char* kTitleLine = "Vellmar's RC Simulator Version 1.1";
