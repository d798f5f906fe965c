/*
 * Judges a flight against a lesson's ordered goals, one sample per frame, and returns the text
 * lines each frame gives rise to. JudgeFrame announces the lesson on its first sample, then tests
 * for crash, reset and time before the current goal judges the move since the previous sample.
 * Sweep and hold totals gather in the Judge record and are cleared when the next goal starts. Each
 * passed goal adds a precision from 0 to 1, and the score is made from their average and the time
 * used. Once there is a verdict, further calls return no lines.
 */
#include "judge/judge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kStillSpeed = 0.01;  // slower than this the aircraft stands
constexpr double kPi = 3.14159265358979323846;

// Indexed by the value of FailReason, so the order here must follow that enum. A goal's own text
// for the reason takes precedence in FailLine.
const char* const kOwnWords[kFailReasonCount] = {
    "Crashed.",
    "The aircraft was put back at its start.",
    "Out of time.",
    "Too near: fly round, not across.",
    "Off the area.",
    "Too hard a touch-down.",
    "Over the bar, not under it.",
};

std::string FailLine(const Goal& goal, FailReason reason) {
  const std::string& own = goal.fail[static_cast<int>(reason)];
  return own.empty() ? kOwnWords[static_cast<int>(reason)] : own;
}

std::string GoalLine(const Lesson& lesson, size_t goal) {
  const Goal& g = lesson.goals[goal];
  return "Goal " + std::to_string(goal + 1) + " of " + std::to_string(lesson.goals.size()) + ": " +
         (g.show.empty() ? "go on" : g.show);
}

std::string Seconds(int32_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", frames / static_cast<double>(kJudgedFramesPerSecond));
  return text;
}

// The frames from first to last; the frame counter wraps as 32-bit arithmetic does.
int32_t FramesBetween(int32_t first, int32_t last) {
  // Unsigned subtraction keeps the wrap defined: first 2147483647 and last -2147483648 give 1.
  return static_cast<int32_t>(static_cast<uint32_t>(last) - static_cast<uint32_t>(first));
}

// An exact test: an aircraft any height above 0 counts as flying.
bool OnGround(const FlightSample& s) { return s.y == 0.0; }

bool InArea(const Box& b, const FlightSample& s) { return s.x >= b.x0 && s.x <= b.x1 && s.z >= b.z0 && s.z <= b.z1; }

bool InBox(const Box& b, const FlightSample& s) { return InArea(b, s) && s.y >= b.y0 && s.y <= b.y1; }

// 1 on the area's middle line along its length, 0 on its edge: how well the
// aircraft keeps to the middle of a strip.
double Centred(const Box& b, const FlightSample& s) {
  const bool alongZ = b.z1 - b.z0 >= b.x1 - b.x0;
  const double low = alongZ ? b.x0 : b.z0, high = alongZ ? b.x1 : b.z1, at = alongZ ? s.x : s.z;
  const double half = (high - low) / 2.0;
  // An area without width has no middle to miss, and dividing by its half width must be avoided.
  if (half <= 0.0) return 1.0;
  // With x from -10 to 10 on a strip along z, x = 5 is half way to the edge and gives 0.5.
  return std::clamp(1.0 - std::fabs(at - (low + high) / 2.0) / half, 0.0, 1.0);
}

// 1 at the box's centre, 0 on its faces.
double Centred3(const Box& b, const FlightSample& s) {
  double worst = 0.0;
  const double at[3] = {s.x, s.y, s.z};
  const double lows[3] = {double(b.x0), double(b.y0), double(b.z0)},
               highs[3] = {double(b.x1), double(b.y1), double(b.z1)};
  for (int i = 0; i < 3; ++i) {
    const double half = (highs[i] - lows[i]) / 2.0;
    // The axis furthest off centre decides, not the average: offsets of 0.5, 0.2 and 0 of the half
    // sizes give 0.5. An axis without extent is skipped.
    if (half > 0.0) worst = std::max(worst, std::fabs(at[i] - (lows[i] + highs[i]) / 2.0) / half);
  }
  return std::clamp(1.0 - worst, 0.0, 1.0);
}

// The degrees the aircraft went round (cx, cz) from last to now: positive
// the way a left turn goes, from +z towards +x.
double SweptAround(const FlightSample& last, const FlightSample& now, double cx, double cz) {
  const double before = std::atan2(last.x - cx, last.z - cz), after = std::atan2(now.x - cx, now.z - cz);
  double turn = (after - before) * 180.0 / kPi;
  // atan2 jumps at 180 degrees, so the shorter way round is taken: from 170 to -170 the raw
  // difference is -340, which becomes 20. This holds while one frame's move sweeps less than half
  // a turn.
  if (turn > 180.0) turn -= 360.0;
  if (turn < -180.0) turn += 360.0;
  return turn;
}

struct Crossing {
  bool crossed = false;
  double along = 0.0;   // where between the poles: 0 at the first, 1 at the second
  double height = 0.0;  // the aircraft's height there
};

// Where the move from last to now crosses the line through the gate's poles, if it does between them.
Crossing CrossGate(const Goal& g, const FlightSample& last, const FlightSample& now) {
  const double gx = g.x1 - g.x0, gz = g.z1 - g.z0;
  const double mx = now.x - last.x, mz = now.z - last.z;
  // Solves last + t * move = first pole + u * gate on the ground plane. Zero means that the move
  // runs parallel to the gate or that there was no move, so there is no single crossing point.
  // Example: poles at (0, 0) and (20, 0) and a move from (5, -10) to (5, 30) give -800, then t =
  // 0.25 and u = 0.25.
  const double denominator = mx * gz - mz * gx;
  if (denominator == 0.0) return {};
  const double wx = g.x0 - last.x, wz = g.z0 - last.z;
  const double t = (wx * gz - wz * gx) / denominator;  // along the move
  const double u = (wx * mz - wz * mx) / denominator;  // along the gate
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return {};
  return {true, u, last.y + t * (now.y - last.y)};
}

enum class Step { kGoingOn, kPassed, kFailed };

// The reason counts only when step is kFailed; otherwise its kCrash is just a filler.
struct Outcome {
  Step step = Step::kGoingOn;
  FailReason reason = FailReason::kCrash;
  double precision = 1.0;
};

Outcome Passed(double precision = 1.0) { return {Step::kPassed, FailReason::kCrash, precision}; }
Outcome Failed(FailReason reason) { return {Step::kFailed, reason, 0.0}; }

// The current goal's judgement of this frame, after crash, reset and time.
Outcome JudgeGoal(Judge& judge, const Goal& g, const FlightSample& s) {
  const FlightSample& last = judge.last;
  switch (g.kind) {
    case GoalKind::kClimb: return !OnGround(s) && s.y >= g.height ? Passed() : Outcome{};
    case GoalKind::kReach: return InBox(g.box, s) ? Passed() : Outcome{};
    case GoalKind::kCircle: {
      const double dx = s.x - g.centreX, dz = s.z - g.centreZ;
      // Cutting inside the radius fails only in the air, and before this frame's sweep is added.
      if (!OnGround(s) && dx * dx + dz * dz < double(g.radius) * g.radius) return Failed(FailReason::kCut);
      // The sum is signed, so flying back the other way takes degrees off again.
      judge.sweep += SweptAround(last, s, g.centreX, g.centreZ);
      const bool round = g.sense == Sense::kLeft    ? judge.sweep >= 360.0
                         : g.sense == Sense::kRight ? judge.sweep <= -360.0
                                                    : std::fabs(judge.sweep) >= 360.0;
      return round ? Passed() : Outcome{};
    }
    case GoalKind::kLand: {
      // Only the frame that goes from air to ground is judged; an aircraft already standing there
      // has to take off first.
      if (!(OnGround(s) && !OnGround(last))) return {};
      if (!InArea(g.box, s)) return Failed(FailReason::kOff);
      if (judge.lastDescent > g.sink) return Failed(FailReason::kHard);
      // A sink limit of 10 with a last descent of 4 gives 0.6. A limit of 0 skips the division.
      const double gentle = g.sink > 0 ? std::clamp(1.0 - judge.lastDescent / g.sink, 0.0, 1.0) : 1.0;
      return Passed(0.5 * Centred(g.box, s) + 0.5 * gentle);
    }
    case GoalKind::kRest:
      if (!OnGround(s)) return {};
      // Being on the ground outside the area fails at once, even while the aircraft still rolls.
      if (!InArea(g.box, s)) return Failed(FailReason::kOff);
      return s.speed < kStillSpeed ? Passed(Centred(g.box, s)) : Outcome{};
    case GoalKind::kHold:
      if (!InBox(g.box, s)) {
        // The hold must be unbroken: one frame outside the box loses both the count and the
        // precision gathered.
        judge.heldFrames = 0;
        judge.heldPrecision = 0.0;
        return {};
      }
      ++judge.heldFrames;
      judge.heldPrecision += Centred3(g.box, s);
      if (judge.heldFrames < g.seconds * kJudgedFramesPerSecond) return {};
      return Passed(judge.heldPrecision / judge.heldFrames);
    case GoalKind::kGate: {
      const Crossing c = CrossGate(g, last, s);
      if (!c.crossed || (OnGround(last) && OnGround(s))) return {};  // rolling through on the ground is no pass
      if (c.height >= g.height) return Failed(FailReason::kHigh);
      // Midway between the poles gives 1 and at either pole 0; a quarter of the way along gives
      // 0.5.
      return Passed(std::clamp(1.0 - std::fabs(c.along - 0.5) * 2.0, 0.0, 1.0));
    }
  }
  return {};
}

// Leaves last and lastDescent alone: they describe the flight, and a landing goal may need them on
// its very first frame.
void StartGoal(Judge& judge) {
  judge.sweep = 0.0;
  judge.heldFrames = 0;
  judge.heldPrecision = 0.0;
}

}  // namespace

// Must be called after the simulation's update, since the crash test relies on what the update
// leaves in resetRequest.
FlightSample SampleFlight(const Simulation& sim) {
  const FlightState& f = sim.flightState;
  FlightSample s;
  s.frame = sim.frameCounter;
  s.x = f.positionX;
  s.y = f.positionY;
  s.z = f.positionZ;
  s.speed = f.speed;
  s.crashed = f.resetRequest != 0;  // only a crash leaves the request set after the update
  s.reset = sim.updateReset;
  return s;
}

// Meant for a lesson still being judged: after a pass judge.goal equals the number of goals and no
// longer names one. The time runs to the last judged sample.
std::string UnfinishedLine(const Judge& judge, const Lesson& lesson) {
  return "Result: " + lesson.title + " not finished: the flight ended at goal " + std::to_string(judge.goal + 1) +
         " of " + std::to_string(lesson.goals.size()) + " after " +
         Seconds(FramesBetween(judge.firstFrame, judge.last.frame));
}

std::vector<std::string> JudgeFrame(Judge& judge, const Lesson& lesson, const FlightSample& sample) {
  std::vector<std::string> lines;
  // The empty lesson has to leave here, before goals is indexed below.
  if (judge.verdict != Verdict::kJudging || lesson.goals.empty()) return lines;
  if (!judge.started) {
    judge.started = true;
    judge.firstFrame = sample.frame;
    // With last equal to the sample, the first frame has no move, so it can neither sweep, cross a
    // gate nor touch down.
    judge.last = sample;
    lines.push_back("Lesson: " + lesson.title + " (" + std::to_string(lesson.goals.size()) +
                    (lesson.goals.size() == 1 ? " goal in " : " goals in ") + std::to_string(lesson.seconds) + " s)");
    lines.push_back(GoalLine(lesson, 0));
  }
  const Goal& goal = lesson.goals[judge.goal];
  const int32_t elapsed = FramesBetween(judge.firstFrame, sample.frame);
  Outcome outcome;
  // The order decides which reason is told when several hold. A reset never reaches the goal, so
  // the jump back to the start is not judged as a flown move. Reaching the time limit fails even
  // if the goal would be met in that same frame.
  if (sample.crashed) outcome = Failed(FailReason::kCrash);
  else if (sample.reset) outcome = Failed(FailReason::kReset);
  else if (elapsed >= lesson.seconds * kJudgedFramesPerSecond) outcome = Failed(FailReason::kTime);
  else outcome = JudgeGoal(judge, goal, sample);

  // Height lost per frame, updated after judging and only in the air, so a touch-down is judged by
  // the last descent flown before it.
  if (!OnGround(sample)) judge.lastDescent = judge.last.y - sample.y;
  judge.last = sample;

  if (outcome.step == Step::kFailed) {
    judge.verdict = Verdict::kFailed;
    lines.push_back(FailLine(goal, outcome.reason));
    lines.push_back("Result: " + lesson.title + " failed at goal " + std::to_string(judge.goal + 1) + " of " +
                    std::to_string(lesson.goals.size()) + " after " + Seconds(elapsed) + " (" +
                    FailReasonName(outcome.reason) + ")");
    return lines;
  }
  if (outcome.step == Step::kGoingOn) return lines;

  judge.precisionSum += outcome.precision;
  if (!goal.pass.empty()) lines.push_back(goal.pass);
  // At most one goal passes per frame; the next one is first judged on the next sample.
  if (++judge.goal < lesson.goals.size()) {
    StartGoal(judge);
    lines.push_back(GoalLine(lesson, judge.goal));
    return lines;
  }
  judge.verdict = Verdict::kPassed;
  const double precision = judge.precisionSum / static_cast<double>(lesson.goals.size());
  // Falls from 1 towards 0.5 as the time runs out: 30 s of 60 give 0.75, and with a precision of
  // 0.8 the score is 600.
  const double quickness = 1.0 - 0.5 * elapsed / (lesson.seconds * static_cast<double>(kJudgedFramesPerSecond));
  judge.score = static_cast<int32_t>(std::lround(1000.0 * precision * quickness));
  char result[64];
  std::snprintf(result, sizeof result, ", precision %d%%, score %d", static_cast<int>(std::lround(precision * 100.0)),
                judge.score);
  lines.push_back("Result: " + lesson.title + " passed in " + Seconds(elapsed) + result);
  return lines;
}
