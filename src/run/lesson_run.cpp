/*
 * Runs a lesson beside the flight: reads it before the first frame, feeds flown frames to its
 * judge, and shows the judge's words on standard output and in the hint lines. Opening a lesson
 * can change the run's model, scenery and ghost file, so it must come after the command line's
 * model is set and before the ghost is loaded. On a pass the score is weighed against a small text
 * file, rewritten only for a better score. Trouble with that file is told, and the run goes on.
 */
#include "run/lesson_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "run/hints.h"
#include "run/run.h"

namespace {

constexpr const char* kBestScoresName = "lesson-scores";
constexpr std::uintmax_t kMaxBestScoresBytes = 64 * 1024;

// A lesson's line broken at spaces into the hint lines beside the picture;
// what does not fit them is left out.
std::vector<std::string> WrappedToHintLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    // The 1 is the joining space: a line of 35 and a word of 4 would make 40, over 39, so the word
    // starts a new line. A word longer than a line is not split here.
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(kHintLineChars)) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<size_t>(kHintLines)) lines.resize(kHintLines);
  return lines;
}

void ShowLessonLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool ReadBestScores(const std::string& path, std::string& text) {
  std::error_code ec;
  // No file yet is no failure: text stays empty and every lesson counts as unscored.
  if (!std::filesystem::exists(path, ec)) return true;
  // Only a regular file of at most 64 KiB is read whole into memory. If the size cannot be had,
  // file_size returns the largest value, which is refused too.
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxBestScoresBytes)
    return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in) || in.eof();
}

// Written beside the old file and renamed over it, so that a failed write leaves the old scores.
bool WriteBestScores(const std::string& path, const std::string& text) {
  const std::string scratch = path + ".new";
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, because buffered text may fail to reach the disk only now; the
    // rename must not put a short file over the old scores.
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(scratch, path, ec);
  return !ec;
}

void KeepBestScore(LessonRun& lesson) {
  const int score = lesson.judge.score;
  if (lesson.bestScoresPath.empty()) return;
  std::string text;
  if (!ReadBestScores(lesson.bestScoresPath, text)) {
    // Returning here matters: writing after a failed read would replace the other lessons' scores
    // with this one alone.
    ShowLessonLine("rcsim: " + lesson.bestScoresPath + ": cannot read the best scores; left as it is");
    return;
  }
  const int best = BestScoreOf(text, lesson.lesson.name);
  // With no score kept best is -1, so a first score of 0 is still kept. An equal score does not
  // rewrite the file.
  if (score <= best) {
    ShowLessonLine("Best score so far: " + std::to_string(best));
    return;
  }
  std::error_code ec;
  // The error is not looked at here, since a folder that could not be made shows as a failed write
  // just below.
  std::filesystem::create_directories(std::filesystem::path(lesson.bestScoresPath).parent_path(), ec);
  if (!WriteBestScores(lesson.bestScoresPath, WithBestScore(text, lesson.lesson.name, score))) {
    ShowLessonLine("rcsim: " + lesson.bestScoresPath + ": cannot keep the best score");
    return;
  }
  ShowLessonLine(best < 0 ? "A first best score: " + std::to_string(score)
                          : "A new best score, up from " + std::to_string(best));
}

}  // namespace

std::string BestScoresBeside(const std::string& settingsPath) {
  if (settingsPath.empty()) return "";
  return (std::filesystem::path(settingsPath).parent_path() / kBestScoresName).string();
}

int BestScoreOf(const std::string& scoresText, const std::string& name) {
  std::istringstream lines(scoresText);
  std::string line;
  int best = -1;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string lesson;
    int score = -1;
    // A line without a readable number is passed over, and of several lines for one lesson the
    // highest counts: "loop 40" and "loop 55" give 55.
    if (words >> lesson >> score && lesson == name && score > best) best = score;
  }
  return best;
}

std::string WithBestScore(const std::string& scoresText, const std::string& name, int score) {
  std::istringstream lines(scoresText);
  std::string line, text;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string lesson;
    // Drops each old line of this lesson, duplicates included; other lines are copied as they
    // stand, and the new score goes last.
    if (words >> lesson && lesson == name) continue;
    text += line + "\n";
  }
  return text + name + " " + std::to_string(score) + "\n";
}

bool OpenLesson(Run& run, std::string& error) {
  const std::string& name = run.commandLine.lesson;
  if (name.empty()) return true;
  LessonRun& lesson = run.lesson;
  // A site's world lies two folders below the data folder, beside which the lessons are.
  const std::string folder = run.commandLine.site.empty() ? kLessonFolder : std::string("../../") + kLessonFolder;
  if (!LoadLesson(folder + "/" + name + ".lesson", lesson.lesson, error)) return false;
  lesson.on = true;
  const std::vector<std::string>& given = run.commandLine.givenOptions;
  if (std::find(given.begin(), given.end(), "model") == given.end())  // a model named on the line flies it instead
    run.sim.modelFileName = lesson.lesson.aircraft;
  if (run.commandLine.ghostFile.empty() && !lesson.lesson.ghost.empty())  // --ghost wins over the lesson's own
    run.commandLine.ghostFile = std::filesystem::absolute(folder + "/" + lesson.lesson.ghost).string();
  for (const std::string& scenery : lesson.lesson.scenery) run.sim.addedScenery.push_back(folder + "/" + scenery);
  return true;
}

void JudgeLessonFrame(Run& run) {
  LessonRun& lesson = run.lesson;
  // Once the verdict is in, later frames are not judged, so a passed score is weighed only once.
  if (!lesson.on || lesson.judge.verdict != Verdict::kJudging) return;
  const std::vector<std::string> lines = JudgeFrame(lesson.judge, lesson.lesson, SampleFlight(run.sim));
  for (const std::string& line : lines) ShowLessonLine(line);
  if (!lines.empty()) SetLessonLines(run, WrappedToHintLines(lines.back()));  // the newest, until the next change
  if (lesson.judge.verdict == Verdict::kPassed) KeepBestScore(lesson);
  // The flight ended with no verdict reached, so this is the last chance to say how far it came.
  if (lesson.judge.verdict == Verdict::kJudging && run.sim.quit)
    ShowLessonLine(UnfinishedLine(lesson.judge, lesson.lesson));
}
