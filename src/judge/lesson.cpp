/*
 * Turns the text of a lesson file into a Lesson, one line at a time, and stops at the first line
 * it cannot take. LoadLesson reads the bytes and hands them to ParseLesson, which cuts them into
 * lines, drops blank ones and comments, and passes the rest to ParseLine. That goes by the keyword
 * and fills a field, or has ParseGoal fill a new goal. Order counts for show, pass and fail, which
 * belong to the last goal above them. The helpers report trouble in a problem string, empty while
 * all is well, and ParseLesson puts the file name and line number before it.
 */
#include "judge/lesson.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "platform/input_file.h"
#include "platform/quoted_text.h"
#include "platform/text_line.h"

namespace {

constexpr size_t kMaxLineChars = 200;
constexpr int32_t kMaxCoordinate = 1000000;  // far beyond any field, well inside the flight's doubles
// A day, 86400 seconds. At the judge's 30 frames a second that is 2592000 frames, which an int32_t
// holds easily.
constexpr int32_t kMaxSeconds = 24 * 60 * 60;
constexpr size_t kMaxScenery = 16;
constexpr size_t kMaxGoals = 64;
constexpr size_t kMaxModelName = 29;  // as a model on the command line

// In the order of FailReason: the fail lines turn a position here into a reason, and
// FailReasonName turns a reason into a position. A new reason needs its name at the matching place
// and kFailReasonCount raised.
constexpr const char* kReasonNames[kFailReasonCount] = {"crash", "reset", "time", "cut", "off", "hard", "high"};

struct KindSyntax {
  const char* name;
  GoalKind kind;
  const char* arguments;  // as the error for a wrong count shows them
  // Counts the words after the kind, so a whole goal line has two more: "goal climb 30" is three
  // words for a count of 1.
  size_t count;
};

// ParseGoal's error texts list the kinds by hand, so a kind added here has to be added there too,
// and to the switch that stores its arguments.
constexpr KindSyntax kKinds[] = {
    {"climb", GoalKind::kClimb, "HEIGHT", 1},
    {"circle", GoalKind::kCircle, "X Z left|right|either RADIUS", 4},
    {"reach", GoalKind::kReach, "X0 X1 Y0 Y1 Z0 Z1", 6},
    {"land", GoalKind::kLand, "X0 X1 Z0 Z1 SINK", 5},
    {"rest", GoalKind::kRest, "X0 X1 Z0 Z1", 4},
    {"hold", GoalKind::kHold, "X0 X1 Y0 Y1 Z0 Z1 SECONDS", 7},
    {"gate", GoalKind::kGate, "X0 Z0 X1 Z1 HEIGHT", 5},
};

// Refuses a fail text for a reason that this kind of goal cannot meet, so that the mistake shows
// when the lesson is loaded and not as a text that never appears.
bool ReasonFits(GoalKind kind, FailReason reason) {
  switch (reason) {
    case FailReason::kCrash:
    case FailReason::kReset:
    case FailReason::kTime: return true;
    case FailReason::kCut: return kind == GoalKind::kCircle;
    case FailReason::kOff: return kind == GoalKind::kLand || kind == GoalKind::kRest;
    case FailReason::kHard: return kind == GoalKind::kLand;
    case FailReason::kHigh: return kind == GoalKind::kGate;
  }
  return false;
}

// Runs of blanks and tabs count as one break, so the columns of a lesson may be lined up. Text
// without any word gives an empty list.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string::npos) return words;
    const size_t end = text.find_first_of(" \t", at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return words;
    at = end;
  }
}

// The rest of the line after its first word, without the blanks around it.
std::string RestOfLine(const std::string& line, const std::string& keyword) {
  // The keyword is the line's first word, so the first match is the keyword itself even if the
  // text repeats it: "title My title" gives "My title". Blanks inside the text survive, which
  // joining Words again would not do.
  const size_t start = line.find(keyword) + keyword.size();
  const size_t first = line.find_first_not_of(" \t", start);
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

// Writes value only on success, so a refused number leaves the field as it was. The whole word has
// to be used up: "12m" stops at the m, and "3000000000" does not fit an int32_t; both are refused,
// as is a leading plus sign.
bool Number(const std::string& word, int32_t low, int32_t high, int32_t& value, std::string& problem) {
  int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), parsed);
  if (ec != std::errc() || end != word.data() + word.size() || parsed < low || parsed > high) {
    problem = "wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
              QuotedForMessage(word);
    return false;
  }
  value = parsed;
  return true;
}

// A model file of the data folder: a plain name ending in .POL.
bool ModelName(const std::string& name, std::string& problem) {
  const bool plain = name.find_first_of("/\\") == std::string::npos && name != ".." && name != ".";
  // More than four characters means that something stands before the ending, and it keeps size() -
  // 4 from wrapping round. Case counts: "A.POL" passes, "A.pol" and ".POL" do not.
  const bool pol = name.size() > 4 && name.compare(name.size() - 4, 4, ".POL") == 0;
  if (!plain || !pol || name.size() > kMaxModelName) {
    problem = "wants a model file name ending in .POL, without a folder, of at most 29 characters, not " +
              QuotedForMessage(name);
    return false;
  }
  return true;
}

// A recorded flight of the lessons folder: a plain name ending in .rpl.
bool ReplayName(const std::string& name, std::string& problem) {
  const bool plain = name.find_first_of("/\\") == std::string::npos;
  const bool rpl = name.size() > 4 && name.compare(name.size() - 4, 4, ".rpl") == 0;
  if (!plain || !rpl || name.size() > 64) {
    problem = "wants a replay file name ending in .rpl, without a folder, of at most 64 characters, not " +
              QuotedForMessage(name);
    return false;
  }
  return true;
}

// Equal ends are in order, so a box may be flat. Ends the wrong way round are reported, not
// swapped.
bool Ordered(int32_t low, int32_t high, const char* what, std::string& problem) {
  if (low <= high) return true;
  problem = std::string(what) + " runs from " + std::to_string(low) + " down to " + std::to_string(high);
  return false;
}

bool ParseGoal(const std::vector<std::string>& words, Goal& goal, std::string& problem) {
  if (words.size() < 2) {
    problem = "goal wants a kind: climb, circle, reach, land, rest, hold or gate";
    return false;
  }
  const KindSyntax* syntax = nullptr;
  for (const KindSyntax& k : kKinds)
    if (words[1] == k.name) syntax = &k;
  if (!syntax) {
    problem = QuotedForMessage(words[1]) + " is no kind of goal: climb, circle, reach, land, rest, hold or gate";
    return false;
  }
  // Checked before any argument is read: the fixed indexes into words and n below rely on it.
  if (words.size() != 2 + syntax->count) {
    problem = std::string("goal ") + syntax->name + " wants " + syntax->arguments;
    return false;
  }
  goal.kind = syntax->kind;
  std::vector<int32_t> n(syntax->count, 0);
  for (size_t i = 0; i < syntax->count; ++i) {
    // A circle's third argument is a word, not a number. Its n[2] stays 0 and unused, and the
    // sense is read from words[4], which is 2 + 2.
    if (goal.kind == GoalKind::kCircle && i == 2) continue;
    if (!Number(words[2 + i], -kMaxCoordinate, kMaxCoordinate, n[i], problem)) return false;
  }
  Box& b = goal.box;
  switch (goal.kind) {
    case GoalKind::kClimb: goal.height = n[0]; return true;
    case GoalKind::kCircle:
      goal.centreX = n[0];
      goal.centreZ = n[1];
      goal.radius = n[3];
      if (words[4] == "left") goal.sense = Sense::kLeft;
      else if (words[4] == "right") goal.sense = Sense::kRight;
      else if (words[4] == "either") goal.sense = Sense::kEither;
      else {
        problem = "a circle goes left, right or either, not " + QuotedForMessage(words[4]);
        return false;
      }
      return true;
    case GoalKind::kReach:
    case GoalKind::kHold:
      b = {n[0], n[1], n[2], n[3], n[4], n[5]};
      if (goal.kind == GoalKind::kHold) {
        goal.seconds = n[6];
        // Number has let this through with the wide limits of a coordinate, so the narrower range
        // of a duration is checked here.
        if (goal.seconds < 1 || goal.seconds > kMaxSeconds) {
          problem = "a hold lasts 1 to " + std::to_string(kMaxSeconds) + " seconds";
          return false;
        }
      }
      return Ordered(b.x0, b.x1, "the box's x", problem) && Ordered(b.y0, b.y1, "the box's y", problem) &&
             Ordered(b.z0, b.z1, "the box's z", problem);
    case GoalKind::kLand:
    case GoalKind::kRest:
      // Four numbers fill x and z, and y stays 0: "goal rest -10 10 -20 20" gives x from -10 to 10
      // and z from -20 to 20.
      b = {n[0], n[1], 0, 0, n[2], n[3]};
      if (goal.kind == GoalKind::kLand) goal.sink = n[4];
      return Ordered(b.x0, b.x1, "the area's x", problem) && Ordered(b.z0, b.z1, "the area's z", problem);
    case GoalKind::kGate:
      goal.x0 = n[0];
      goal.z0 = n[1];
      goal.x1 = n[2];
      goal.z1 = n[3];
      goal.height = n[4];
      // Two poles at one point leave no line between them to cross.
      if (goal.x0 == goal.x1 && goal.z0 == goal.z1) {
        problem = "a gate's two poles stand apart";
        return false;
      }
      return true;
  }
  return true;
}

// One line that is neither blank nor a comment.
bool ParseLine(const std::string& line, Lesson& lesson, std::string& problem) {
  // There is at least one word, because ParseLesson skips blank lines; words[0] depends on that.
  const std::vector<std::string> words = Words(line);
  const std::string& key = words[0];
  const std::string rest = RestOfLine(line, key);
  // Points into the goals vector, so it must not be used after the emplace_back below, which may
  // move the goals.
  Goal* goal = lesson.goals.empty() ? nullptr : &lesson.goals.back();
  if (key == "title") {
    if (rest.empty()) problem = "title wants a text";
    // A second title replaces the first, as with aircraft, ghost and time; scenery and goal lines
    // add up instead.
    lesson.title = rest;
  } else if (key == "aircraft") {
    if (words.size() != 2) problem = "aircraft wants one model file name";
    else if (ModelName(words[1], problem)) lesson.aircraft = words[1];
  } else if (key == "scenery") {
    if (words.size() != 2) problem = "scenery wants one model file name";
    else if (lesson.scenery.size() == kMaxScenery)
      problem = "more than " + std::to_string(kMaxScenery) + " scenery files";
    else if (ModelName(words[1], problem)) lesson.scenery.push_back(words[1]);
  } else if (key == "ghost") {
    if (words.size() != 2) problem = "ghost wants one replay file name";
    else if (ReplayName(words[1], problem)) lesson.ghost = words[1];
  } else if (key == "time") {
    if (words.size() != 2) problem = "time wants the lesson's seconds";
    else Number(words[1], 1, kMaxSeconds, lesson.seconds, problem);
  } else if (key == "goal") {
    if (lesson.goals.size() == kMaxGoals) problem = "more than " + std::to_string(kMaxGoals) + " goals";
    else {
      lesson.goals.emplace_back();
      // The result can be dropped, since a failure leaves its text in problem and the return below
      // looks at that.
      ParseGoal(words, lesson.goals.back(), problem);
    }
  } else if (key == "show" || key == "pass" || key == "fail") {
    if (!goal) problem = key + " before the first goal";
    else if (key == "show") goal->show = rest;
    else if (key == "pass") goal->pass = rest;
    else {
      const std::string reason = words.size() > 1 ? words[1] : "";
      int found = -1;
      for (int r = 0; r < kFailReasonCount; ++r)
        if (reason == kReasonNames[r]) found = r;
      if (found < 0)
        problem = "fail wants a reason (crash, reset, time, cut, off, hard, high), not " + QuotedForMessage(reason);
      else if (!ReasonFits(goal->kind, static_cast<FailReason>(found)))
        problem = "a goal of this kind never fails for " + QuotedForMessage(reason);
      else if ((goal->fail[found] = RestOfLine(rest, reason)).empty()) problem = "fail " + reason + " wants a text";
    }
    // This serves show and pass. A bare fail has already been refused for its missing reason.
    if (problem.empty() && rest.empty()) problem = key + " wants a text";
  } else {
    problem =
        QuotedForMessage(key) + " is no lesson line: title, aircraft, scenery, ghost, time, goal, show, pass or fail";
  }
  return problem.empty();
}

// "data/lessons/circle.lesson" becomes "circle". Without a slash, npos + 1 is 0 and the whole name
// is used. The ending is cut only at the very end of the name, where its 7 characters reach the
// size.
std::string LessonName(const std::string& fileName) {
  std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  const size_t dot = name.rfind(".lesson");
  if (dot != std::string::npos && dot + 7 == name.size()) name.resize(dot);
  return name;
}

}  // namespace

const char* FailReasonName(FailReason reason) { return kReasonNames[static_cast<int>(reason)]; }

bool ParseLesson(const std::string& text, const std::string& fileName, Lesson& lesson, std::string& error) {
  // Nothing of an earlier lesson stays behind. After a failure the lesson holds what was read up
  // to the bad line.
  lesson = Lesson{};
  lesson.name = LessonName(fileName);
  const char lineEnd = LineEndsOf(text) == LineEnds::kCarriageReturn ? '\r' : '\n';
  size_t start = 0;
  for (int lineNumber = 1; start < text.size(); ++lineNumber) {
    size_t end = text.find(lineEnd, start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Lines ending in a carriage return and a line feed are cut at the line feed, so the carriage
    // return is still there and would be refused as a control character below.
    if (lineEnd == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
    if (line.size() > kMaxLineChars) {
      error = where + "line longer than " + std::to_string(kMaxLineChars) + " characters";
      return false;
    }
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there and pass
    // for a control character.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\t'; };
    if (std::any_of(line.begin(), line.end(), control)) {  // a line is shown as it stands
      error = where + "not a text line";
      return false;
    }
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string problem;
    if (!ParseLine(line, lesson, problem)) {
      error = where + problem;
      return false;
    }
  }
  if (lesson.goals.empty()) {
    error = fileName + ": a lesson wants at least one goal";
    return false;
  }
  if (lesson.title.empty()) lesson.title = lesson.name;
  return true;
}

// The lesson is left alone until the whole file is read; ParseLesson is the first to touch it.
bool LoadLesson(const std::string& fileName, Lesson& lesson, std::string& error) {
  const InputFile input = OpenInputFile(fileName, kMaxLessonBytes);
  switch (input.problem) {
    case InputFileProblem::kNone: break;
    case InputFileProblem::kMissing: error = fileName + ": no such lesson"; return false;
    case InputFileProblem::kTooLarge:
      error = fileName + ": lesson file " + DescribeProblem(input, kMaxLessonBytes);
      return false;
    default: error = fileName + ": cannot open lesson file: " + DescribeProblem(input); return false;
  }
  // Closes the file on every return below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(input.file, std::fclose);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    text.append(buffer, got);
    // Counts what is really read, so the limit holds even if the file grows after it is opened.
    // The text overshoots by one buffer at most.
    if (static_cast<int64_t>(text.size()) > kMaxLessonBytes) {
      error = fileName + ": lesson file larger than " + std::to_string(kMaxLessonBytes) + " bytes";
      return false;
    }
  }
  // fread gives 0 both at the end and on an error; without this, half a file could pass for a
  // whole lesson.
  if (std::ferror(file.get())) {
    error = fileName + ": cannot read lesson file";
    return false;
  }
  return ParseLesson(text, fileName, lesson, error);
}
