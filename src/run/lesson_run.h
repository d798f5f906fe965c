// A lesson flown in a run: the lesson read from the data folder, its judge
// fed after every frame flown, its lines shown, and the best score of each
// lesson kept in a file beside the settings file.
#pragma once

#include <string>
#include <vector>

#include "judge/judge.h"
#include "judge/lesson.h"

struct Run;

struct LessonRun {
  bool on = false;
  Lesson lesson;
  Judge judge;
  std::string bestScoresPath;  // empty: no best score is kept
};

constexpr const char* kLessonFolder = "lessons";  // in the data folder, beside the field's files

// The file of best scores beside the settings file at settingsPath ("" when
// the run has none).
std::string BestScoresBeside(const std::string& settingsPath);

// Reads lessons/NAME.lesson of the current (data) folder for --lesson NAME,
// and sets the simulation's aircraft and added scenery from it.
bool OpenLesson(Run& run, std::string& error);

// After a frame is flown: the judge's lines of this frame, shown; a passed
// lesson's score weighed against the best kept.
void JudgeLessonFrame(Run& run);

// The best score kept for the lesson name, or -1 when none is; "NAME SCORE" lines.
int BestScoreOf(const std::string& scoresText, const std::string& name);

// scoresText with the lesson's best score set to score.
std::string WithBestScore(const std::string& scoresText, const std::string& name, int score);
