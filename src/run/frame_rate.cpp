#include "run/frame_rate.h"

#include <cstdio>

namespace {
// The report's products are 32-bit and wrap on long runs; done unsigned so that the wrap is defined.
int32_t Times10(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) * 10u); }
}  // namespace

std::string FrameRateReport(int32_t frames, int32_t elapsedTicks) {
  if (elapsedTicks <= 20) return "";
  const int32_t seconds = Times10(elapsedTicks) / 182;  // 182 ticks are 10 seconds
  if (seconds <= 0) return "";                          // only after the tick product wraps, in runs of years
  const int32_t rate = Times10(frames) / seconds;
  char line[64];
  std::snprintf(line, sizeof line, "\nFrames per second : %d.%d\n", rate / 10, rate % 10);
  return line;
}

std::string TimedemoReport(int32_t frames, double seconds) {
  char line[96];
  std::snprintf(line, sizeof line, "Timedemo: %d frames in %.3f seconds, %.1f frames per second\n", frames, seconds,
                seconds > 0.0 ? frames / seconds : 0.0);
  return line;
}
