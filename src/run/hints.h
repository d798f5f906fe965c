// The lines of text shown beside the simulated picture, never in it: what
// the pilot is told in this frame. The run keeps its own hints here (how to
// take off, what to do after a crash, "paused", "rewound 5 s", the replay's
// offer to take over, the flight's figures); a lesson sets its goal lines
// with SetLessonLines, and they come first. The window draws the lines in
// force in a band below the picture (hint_band.h); the page asks for them
// (HintLinesInForce) and shows them beside its canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Run;

constexpr int kHintLines = 2;       // lines in force at most
constexpr int kHintLineChars = 39;  // the picture's width in the 8x8 font, less a margin

struct Hints {
  bool shown = true;     // --hints: a kept setting
  bool figures = false;  // --hint-figures: height, speed, throttle and distance on a line of their own
  std::vector<std::string> lessonLines;
  std::string notice;  // a passing word ("rewound 5 s"), until the session frame noticeUntil
  int32_t noticeUntil = 0;
  bool leftTheGround = false;  // the flight has been airborne: the take-off hint is done
  int32_t crashedUntil = 0;    // the session frame until which the words after a crash stay
};

// A lesson's goal lines, shown before the run's own hints until replaced;
// no lines take them away. Lines beyond kHintLines, and characters beyond
// kHintLineChars, are not shown.
void SetLessonLines(Run& run, std::vector<std::string> lines);

// A word shown for the next `frames` frames of the session.
void ShowNotice(Run& run, const std::string& text, int32_t frames);

// Follows the flight after each frame: whether it has left the ground.
void FollowFlightForHints(Run& run);

// How far one rewind goes back, in words: "5 s".
std::string RewindWords(const Run& run);

// The lines in force (none when the hints are turned off), at most
// kHintLines of at most kHintLineChars characters each; without a lesson's
// lines for a page that shows those in full elsewhere.
std::vector<std::string> HintLinesInForce(const Run& run, bool withLessonLines = true);
