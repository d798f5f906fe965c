// A lesson: an aircraft, the scenery it adds, a time limit and a sequence of
// goals, each judged from the flight state frame by frame, each with the line
// shown while it is the current goal, the line shown when it is passed and
// the lines shown when it fails. Lessons are small text files (see
// data/README.md, "Lessons").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a goal asks of the flight. Distances are world units (about a
// centimetre), heights above the ground, rates in units a frame.
enum class GoalKind {
  kClimb,   // be in the air at least `height` up
  kCircle,  // fly once round (centreX, centreZ), never nearer than `radius` while in the air
  kReach,   // be inside the box
  kLand,    // touch down inside the area (x, z of the box), sinking no faster than `sink`
  kRest,    // stand still on the ground inside the area
  kHold,    // stay inside the box for `seconds` without a break
  kGate,    // pass between the poles (x0, z0) and (x1, z1) lower than `height`
};

enum class Sense { kEither, kLeft, kRight };  // seen from above: left is anticlockwise

// Why a goal fails. Every goal fails on a crash, a reset or the lesson's time
// running out; the others belong to some kinds only.
enum class FailReason {
  kCrash,
  kReset,
  kTime,
  kCut,   // circle: came nearer than its radius
  kOff,   // land, rest: touched down or rolled outside the area
  kHard,  // land: sank faster than allowed
  kHigh,  // gate: passed between the poles above the bar
};
constexpr int kFailReasonCount = 7;

struct Box {
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
};

struct Goal {
  GoalKind kind = GoalKind::kClimb;
  Box box;                                       // reach, hold; land and rest use x and z only
  int32_t height = 0;                            // climb; gate: the bar's height
  int32_t centreX = 0, centreZ = 0, radius = 0;  // circle
  Sense sense = Sense::kEither;                  // circle
  int32_t sink = 0;                              // land
  int32_t seconds = 0;                           // hold
  int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;        // gate: the poles
  std::string show;                              // while it is the current goal
  std::string pass;
  std::string fail[kFailReasonCount];  // empty: the judge's own words
};

struct Lesson {
  std::string name;  // the file's name without its folder and ".lesson"
  std::string title;
  std::string aircraft = "TRAINER.POL";
  std::vector<std::string> scenery;  // model files in the lessons folder, loaded as static objects
  std::string ghost;                 // a recorded flight in the lessons folder flown alongside; empty: none
  int32_t seconds = 120;             // the time limit of the whole lesson
  std::vector<Goal> goals;
};

constexpr int64_t kMaxLessonBytes = 64 * 1024;

// Parses the text of a lesson file named fileName. On failure returns false
// with "FILE:LINE: problem" (or "FILE: problem") in error.
bool ParseLesson(const std::string& text, const std::string& fileName, Lesson& lesson, std::string& error);

// Reads and parses the file, refusing anything but a regular file of at most
// kMaxLessonBytes, with one line in error.
bool LoadLesson(const std::string& fileName, Lesson& lesson, std::string& error);

// The text of a fail reason as lesson files write it ("crash", "cut", ...).
const char* FailReasonName(FailReason reason);
