// Fuzzes the lesson file: a refused one must say where and why in one line;
// an accepted one is judged over a short flight that climbs, circles the
// pilot, crosses the strip and lands, and must never read out of bounds.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_harness.h"
#include "judge/judge.h"
#include "judge/lesson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("FUZZ.lesson", data, size);
  Lesson lesson;
  std::string error;
  if (!LoadLesson("FUZZ.lesson", lesson, error)) {
    CheckOneLine(error, false);
    if (!error.starts_with("FUZZ.lesson")) CheckOneLine("", false);  // must name the file
    return 0;
  }
  Judge judge;
  for (int32_t frame = 0; frame < 400 && judge.verdict == Verdict::kJudging; ++frame) {
    const double a = frame * 0.02;
    FlightSample s;
    s.frame = frame;
    s.x = 900.0 * std::sin(a);
    s.z = 900.0 * std::cos(a);
    s.y = frame < 300 ? frame * 2.0 : 0.0;
    s.speed = frame < 350 ? 2.0 : 0.0;
    for (const std::string& line : JudgeFrame(judge, lesson, s)) CheckOneLine(line, false);
  }
  return 0;
}
