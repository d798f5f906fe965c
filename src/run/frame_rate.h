// The frame counter and tick count of a run, and the average frame rate
// printed when it ends.
#pragma once

#include <cstdint>
#include <string>

// The report line for frames over elapsed ticks of 1/18.2 s, in whole
// seconds: empty for 20 ticks or fewer.
std::string FrameRateReport(int32_t frames, int32_t elapsedTicks);

// The line a timedemo ends with: the frames flown, the seconds they took
// and their rate.
std::string TimedemoReport(int32_t frames, double seconds);
