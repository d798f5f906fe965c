// Judging a lesson frame by frame from the flight state. The judge reads a
// sample of the flight and writes lines of text; it changes nothing of the
// flight, and how its lines are shown is the caller's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "judge/lesson.h"
#include "sim/simulation.h"

constexpr int32_t kJudgedFramesPerSecond = 30;  // a lesson's seconds are frames at the shown rate

// What the judge needs of one frame, taken after the frame is flown.
struct FlightSample {
  int32_t frame = 0;
  double x = 0.0, y = 0.0, z = 0.0;  // the aircraft's position; y is its height
  double speed = 0.0;
  bool crashed = false;  // this frame's update touched down too hard
  bool reset = false;    // this frame's update put the aircraft back at its start
};

FlightSample SampleFlight(const Simulation& sim);

enum class Verdict { kJudging, kPassed, kFailed };

struct Judge {
  Verdict verdict = Verdict::kJudging;
  bool started = false;
  size_t goal = 0;  // the current goal
  int32_t firstFrame = 0;
  int32_t score = 0;  // once passed: 0 to 1000

  // The previous sample, for what happens between two frames.
  FlightSample last;
  double lastDescent = 0.0;  // units sunk in the last frame in the air

  // The current goal's progress.
  double sweep = 0.0;  // degrees flown round the circle's centre, left positive
  int32_t heldFrames = 0;
  double heldPrecision = 0.0;  // summed over the held frames

  double precisionSum = 0.0;  // over the goals passed
};

// Judges one frame. Returns the lines this frame brings, one per change: the
// lesson and its first goal at the first frame, a goal passed or failed, the
// next goal, and at the end one line with the result and the score. Nothing
// once the verdict is in.
std::vector<std::string> JudgeFrame(Judge& judge, const Lesson& lesson, const FlightSample& sample);

// The result line of a lesson whose flight ended before its verdict: where
// it got to and after how long.
std::string UnfinishedLine(const Judge& judge, const Lesson& lesson);
