/*
 * Feeds made-up flight samples to the judge frame by frame, then compares the lines it answers and
 * the verdict and score it keeps. Lesson text goes through Parsed, samples come from At and Round,
 * and Judged or LastLine collects what JudgeFrame returns. The Judge carries the state from one
 * sample to the next, so the samples of one flight go to the same Judge in flight order and a new
 * flight takes a new Judge. Times follow from frame numbers at 30 frames a second: frame 60 of a
 * flight begun at frame 0 is 2.0 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "judge/judge.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Lesson Parsed(const std::string& text) {
  Lesson lesson;
  std::string error;
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
  // returning a Lesson cannot do. After a parse error the test goes on with whatever was read.
  EXPECT_TRUE(ParseLesson(text, "t.lesson", lesson, error)) << error;
  return lesson;
}

FlightSample At(int32_t frame, double x, double y, double z) {
  FlightSample s;
  s.frame = frame;
  s.x = x;
  s.y = y;
  s.z = z;
  // Above zero, so that a sample on the ground is not yet a stop. The landing test sets 0 where
  // the aircraft has to stand still.
  s.speed = 2.0;
  return s;
}

// Every line the judge writes for the samples, in order.
std::vector<std::string> Judged(const Lesson& lesson, const std::vector<FlightSample>& samples, Judge& judge) {
  std::vector<std::string> lines;
  for (const FlightSample& s : samples) {
    for (std::string& line : JudgeFrame(judge, lesson, s)) lines.push_back(line);
  }
  return lines;
}

// Starts with a fresh Judge, so no call affects the next. A flight still under way ends with its
// "Goal" line, a judged one with its "Result" line.
std::string LastLine(const Lesson& lesson, const std::vector<FlightSample>& samples) {
  Judge judge;
  const std::vector<std::string> lines = Judged(lesson, samples, judge);
  return lines.empty() ? "" : lines.back();
}

// A flight round (cx, cz) at radius r and height y, degrees far, starting on the +z side.
std::vector<FlightSample> Round(double cx, double cz, double r, double y, double degrees, int32_t firstFrame = 0) {
  std::vector<FlightSample> samples;
  // One sample for each 5 degrees with both ends included: 355 degrees make 71 steps and 72
  // samples. The cast drops a remainder, so an angle that is no multiple of 5 stops short.
  const int steps = static_cast<int>(std::fabs(degrees) / 5.0);
  for (int i = 0; i <= steps; ++i) {
    // Angle 0 lies at (cx, cz + r). Positive angles move from there towards +x, which a lesson
    // calls left; negative ones go right.
    const double a = (degrees < 0 ? -5.0 : 5.0) * i * kPi / 180.0;
    samples.push_back(At(firstFrame + i, cx + r * std::sin(a), y, cz + r * std::cos(a)));
  }
  return samples;
}

TEST(Judge, ShowsTheLessonAndEachGoalAndEndsWithTheScore) {
  const Lesson lesson =
      Parsed("title Up twice\ntime 10\ngoal climb 100\nshow Climb\npass One\ngoal climb 200\nshow Higher\npass Two\n");
  Judge judge;
  const std::vector<std::string> lines =
      Judged(lesson, {At(0, 0, 0, 0), At(1, 0, 50, 0), At(30, 0, 150, 0), At(60, 0, 250, 0), At(61, 0, 0, 0)}, judge);
  // Frame 0 brings the first two lines. Frame 30 at height 150 passes the climb to 100 and shows
  // the next goal, and frame 60 at 250 passes the climb to 200. Frame 1 is too low to add a line,
  // and frame 61 comes after the verdict.
  const std::vector<std::string> expected = {"Lesson: Up twice (2 goals in 10 s)",
                                             "Goal 1 of 2: Climb",
                                             "One",
                                             "Goal 2 of 2: Higher",
                                             "Two",
                                             "Result: Up twice passed in 2.0 s, precision 100%, score 900"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(judge.verdict, Verdict::kPassed);
  EXPECT_EQ(judge.score, 900);  // 2 s of a 10 s limit: 1000 x (1 - 0.5 x 0.2)
}

TEST(Judge, FailsOnACrashAResetAndTheTimeWithTheLessonsOwnLineOrItsOwnWords) {
  const Lesson lesson = Parsed("title T\ntime 1\ngoal climb 1000\nfail crash Hit the ground.\n");
  FlightSample crash = At(3, 0, 0, 0);
  crash.crashed = true;
  Judge judge;
  const std::vector<std::string> lines = Judged(lesson, {At(0, 0, 0, 0), At(1, 0, 20, 0), crash}, judge);
  // The lesson line, the goal line, the lesson's own text for the crash and the result. It has to
  // be an ASSERT, as the next checks index into the lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Hit the ground.");
  EXPECT_EQ(lines[3], "Result: T failed at goal 1 of 1 after 0.1 s (crash)");
  EXPECT_EQ(judge.verdict, Verdict::kFailed);
  EXPECT_TRUE(JudgeFrame(judge, lesson, At(4, 0, 2000, 0)).empty());  // the verdict is in

  FlightSample reset = At(2, 0, 0, 0);
  reset.reset = true;
  EXPECT_EQ(LastLine(lesson, {At(0, 0, 0, 0), reset}), "Result: T failed at goal 1 of 1 after 0.1 s (reset)");
  EXPECT_EQ(LastLine(lesson, {At(0, 0, 0, 0), At(29, 0, 5, 0), At(30, 0, 5, 0)}),
            "Result: T failed at goal 1 of 1 after 1.0 s (time)");
}

TEST(Judge, ACircleCountsOnlyAWholeTurnInItsSense) {
  const Lesson left = Parsed("title L\ngoal circle 0 0 left 400\n");
  const Lesson right = Parsed("title R\ngoal circle 0 0 right 400\n");
  const Lesson either = Parsed("title E\ngoal circle 0 0 either 400\n");
  // The goal has no show text, so its line reads "go on".
  EXPECT_EQ(LastLine(left, Round(0, 0, 900, 300, 355)), "Goal 1 of 1: go on");  // not yet round
  EXPECT_NE(LastLine(left, Round(0, 0, 900, 300, 360)).find("L passed"), std::string::npos);
  EXPECT_EQ(LastLine(right, Round(0, 0, 900, 300, 360)), "Goal 1 of 1: go on");  // the wrong way round
  EXPECT_NE(LastLine(right, Round(0, 0, 900, 300, -360)).find("R passed"), std::string::npos);
  EXPECT_NE(LastLine(either, Round(0, 0, 900, 300, -360)).find("E passed"), std::string::npos);
  // Back and forth over half a circle adds up to nothing.
  std::vector<FlightSample> swing = Round(0, 0, 900, 300, 180);
  // Putting each sample at the front reverses this half, so the flight runs from 180 degrees back
  // to 0 and then out to 180 again: -180 + 180 = 0.
  for (const FlightSample& s : Round(0, 0, 900, 300, 180)) swing.insert(swing.begin(), s);
  EXPECT_EQ(LastLine(either, swing), "Goal 1 of 1: go on");
}

TEST(Judge, ACircleIsCutByFlyingInsideItsRadiusButNotByRollingThere) {
  const Lesson lesson = Parsed("title C\ngoal circle 0 0 either 400\nfail cut Over the pilot.\n");
  // At height 0, being 300 from the centre is no cut although the radius is 400. At height 10
  // below, 399 is enough to fail.
  EXPECT_EQ(LastLine(lesson, {At(0, 500, 0, 0), At(1, 300, 0, 0), At(2, 500, 0, 0)}), "Goal 1 of 1: go on");
  Judge judge;
  const std::vector<std::string> lines = Judged(lesson, {At(0, 500, 10, 0), At(1, 399, 10, 0)}, judge);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Over the pilot.");
  EXPECT_EQ(lines[3], "Result: C failed at goal 1 of 1 after 0.0 s (cut)");
}

TEST(Judge, ALandingIsJudgedWhereAndHowFastItTouchesDown) {
  const Lesson lesson = Parsed("title Land\ngoal land 430 570 -1400 1400 4\ngoal rest 430 570 -1400 1400\n");
  // Five samples sink evenly and the sixth is on the ground. With 3 a frame the heights are 40,
  // 37, 34, 31, 28 and then 0. That last drop of 28 is far over the 4 allowed, yet the landing
  // passes, so the sink that counts is the one before the touchdown.
  auto approach = [](double x, double sinkPerFrame) {
    std::vector<FlightSample> s;
    for (int i = 0; i < 5; ++i) s.push_back(At(i, x, 40.0 - sinkPerFrame * i, 20.0 * i));
    s.push_back(At(5, x, 0.0, 100.0));
    return s;
  };
  const std::vector<FlightSample> gentle = approach(500, 3), hard = approach(500, 6), off = approach(700, 3);
  EXPECT_EQ(LastLine(lesson, hard), "Result: Land failed at goal 1 of 2 after 0.2 s (hard)");
  EXPECT_EQ(LastLine(lesson, off), "Result: Land failed at goal 1 of 2 after 0.2 s (off)");
  EXPECT_EQ(LastLine(lesson, gentle), "Goal 2 of 2: go on");

  std::vector<FlightSample> roll = gentle;
  FlightSample stopped = At(6, 520, 0, 300);
  stopped.speed = 0.0;
  roll.push_back(stopped);
  // Touched down on the middle line sinking 3 of the 4 allowed (0.5 + 0.5 x 1/4),
  // stopped 20 of the 70 units of half width off it (5/7): 67% in all.
  EXPECT_EQ(LastLine(lesson, roll), "Result: Land passed in 0.2 s, precision 67%, score 669");
  // 600 lies beyond the strip's edge at 570, so the good touchdown still stands and the second
  // goal fails.
  roll.back().x = 600;
  EXPECT_EQ(LastLine(lesson, roll), "Result: Land failed at goal 2 of 2 after 0.2 s (off)");
}

TEST(Judge, AHoldStartsAgainWhenTheBoxIsLeft) {
  const Lesson lesson = Parsed("title H\ntime 60\ngoal hold 0 100 0 100 0 100 1\n");
  std::vector<FlightSample> samples;
  // A hold of 1 s takes 30 samples in the box, and frames 0 to 28 are 29. The second stay, frames
  // 30 to 58, is one short again, and frame 59 completes it.
  for (int i = 0; i < 29; ++i) samples.push_back(At(i, 50, 50, 50));
  EXPECT_EQ(LastLine(lesson, samples), "Goal 1 of 1: go on");
  samples.push_back(At(29, 50, 101, 50));  // out for a frame
  for (int i = 30; i < 59; ++i) samples.push_back(At(i, 50, 50, 50));
  EXPECT_EQ(LastLine(lesson, samples), "Goal 1 of 1: go on");
  samples.push_back(At(59, 75, 50, 50));
  // x = 75 is halfway from the middle of the box to its side and counts 0.5, the other 29 samples
  // count 1: 29.5 / 30 = 98%. The time takes off 0.5 x 1.97 / 60, which leaves 967.
  EXPECT_EQ(LastLine(lesson, samples), "Result: H passed in 2.0 s, precision 98%, score 967");
}

TEST(Judge, AGateIsPassedBetweenItsPolesBelowTheBarAndInTheAir) {
  const Lesson lesson = Parsed("title G\ngoal gate 400 0 600 0 250\nfail high Over.\n");
  EXPECT_EQ(LastLine(lesson, {At(0, 500, 200, 100), At(1, 500, 200, -100)}),
            "Result: G passed in 0.0 s, precision 100%, score 1000");
  // Both samples are above the bar at 250, so the crossing at z = 0 is too.
  EXPECT_EQ(LastLine(lesson, {At(0, 500, 300, 100), At(1, 500, 260, -100)}),
            "Result: G failed at goal 1 of 1 after 0.0 s (high)");
  EXPECT_EQ(LastLine(lesson, {At(0, 700, 100, 100), At(1, 700, 100, -100)}), "Goal 1 of 1: go on");  // beside it
  EXPECT_EQ(LastLine(lesson, {At(0, 500, 0, 100), At(1, 500, 0, -100)}), "Goal 1 of 1: go on");      // rolled through
}

}  // namespace
