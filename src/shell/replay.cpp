/*
 * Turns a text flight file into a Replay and writes the same line format back out. LoadReplay cuts
 * comments, splits each line into words and hands them to ParseLine, which files key codes under
 * their frame, port readings under theirs, and calibration readings in the order met. The Record
 * functions print lines that this parser accepts, so a change to either side's format needs the
 * same change in the other.
 */
#include "shell/replay.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shell/whole_number.h"

namespace {

// The count of 10 is the word "port", the frame or "cal", and 8 values; checking it first keeps
// tokens[2 + i] in range. In "port 12 500 510 0 0 1 0 0 0", Joy1X becomes 500 and Joy1Button1
// becomes 1.
bool ParseReading(const std::vector<std::string>& tokens, GamePortReading& reading, std::string& problem) {
  if (tokens.size() != 10) {
    problem = "a port line needs a frame (or cal) and 8 values";
    return false;
  }
  int16_t* fields[8] = {&reading.Joy1X,       &reading.Joy1Y,       &reading.Joy2X,       &reading.Joy2Y,
                        &reading.Joy1Button1, &reading.Joy1Button2, &reading.Joy2Button1, &reading.Joy2Button2};
  for (int i = 0; i < 8; ++i) {
    int64_t value = 0;
    bool isButton = i >= 4;
    // The limits also keep the value within 16 bits for the cast below. The 10000 in the message
    // is typed out, so it must follow kMaxGamePortPolls.
    if (!ParseWholeNumber(tokens[2 + i], 0, isButton ? 1 : kMaxGamePortPolls, value)) {
      problem = "\"" + tokens[2 + i] + "\" is not a " +
                (isButton ? std::string("button state (0 or 1)") : std::string("count from 0 to 10000"));
      return false;
    }
    *fields[i] = static_cast<int16_t>(value);
  }
  return true;
}

// Expects at least one token, since tokens[0] is read unchecked; LoadReplay skips empty lines for
// that reason.
bool ParseLine(const std::vector<std::string>& tokens, Replay& replay, std::string& problem) {
  int64_t frame = 0;
  if (tokens[0] == "port") {
    if (tokens.size() < 2) {
      problem = "a port line needs a frame (or cal) and 8 values";
      return false;
    }
    GamePortReading reading;
    if (tokens[1] == "cal") {
      if (!ParseReading(tokens, reading, problem)) return false;
      replay.calibrationReadings.push_back(reading);
      return true;
    }
    if (!ParseWholeNumber(tokens[1], 0, INT32_MAX, frame)) {
      problem = "\"" + tokens[1] + "\" is not a frame number";
      return false;
    }
    if (!ParseReading(tokens, reading, problem)) return false;
    // A second port line for the same frame replaces the first, unlike key lines, which add up.
    replay.frameReadings[static_cast<int32_t>(frame)] = reading;
    return true;
  }
  if (!ParseWholeNumber(tokens[0], 0, INT32_MAX, frame)) {
    problem = "\"" + tokens[0] + "\" is not a frame number";
    return false;
  }
  if (tokens.size() < 2) {
    problem = "a key line needs at least one key code after the frame";
    return false;
  }
  // Lines for the same frame accumulate: "5 65" followed by "5 66" leaves 65, 66 under frame 5.
  // Codes before a bad one stay stored, so a replay that failed to load is partly filled.
  std::vector<uint8_t>& codes = replay.keys[static_cast<int32_t>(frame)];
  for (size_t i = 1; i < tokens.size(); ++i) {
    int64_t code = 0;
    if (!ParseWholeNumber(tokens[i], 0, 255, code)) {
      problem = "\"" + tokens[i] + "\" is not a key code from 0 to 255";
      return false;
    }
    codes.push_back(static_cast<uint8_t>(code));
  }
  return true;
}

}  // namespace

bool LoadReplay(const std::string& fileName, Replay& replay, std::string& error) {
  std::ifstream in(fileName);
  if (!in) {
    error = fileName + ": cannot open replay file";
    return false;
  }
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Cutting at the hash allows a comment after data: "12 27 # out" still gives frame 12, code
    // 27. Lines left empty are skipped but counted, so error messages match an editor's numbering.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) tokens.push_back(token);
    if (tokens.empty()) continue;
    std::string problem;
    if (!ParseLine(tokens, replay, problem)) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
  }
  if (in.bad()) {  // a folder, a bad disk: not an empty flight
    error = fileName + ": cannot read replay file";
    return false;
  }
  return true;
}

// Code 0 announces a two-part key, so its second part must not be taken for Esc: 0, 27 answers
// false, while 0, 27, 27 answers true. The pairing starts afresh with each frame's codes.
bool ReplayPressesEsc(const Replay& replay) {
  for (const auto& [frame, codes] : replay.keys) {
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] == 0) ++i;  // skip the scan code that follows
      else if (codes[i] == 27) return true;
    }
  }
  return false;
}

bool OpenRecorder(const std::string& fileName, Recorder& recorder, std::string& error) {
  // "x": never overwrite a flight recorded earlier.
  recorder.file = std::fopen(fileName.c_str(), "wx");
  if (!recorder.file) {
    error = fileName + (errno == EEXIST ? ": already exists; remove it or choose another name"
                                        : ": cannot create the record file: " + std::string(std::strerror(errno)));
    return false;
  }
  // The leading hash makes LoadReplay pass over this line when the recording is replayed.
  std::fprintf(recorder.file, "# rcsim flight: <frame> <key codes>; port <frame|cal> <8 game-port values>\n");
  return true;
}

// A frame without keys writes nothing, because ParseLine refuses a key line that has no code.
void RecordKeys(Recorder& recorder, int32_t frame, const std::vector<uint8_t>& codes) {
  if (!recorder.file || codes.empty()) return;
  std::fprintf(recorder.file, "%d", frame);
  for (uint8_t code : codes) std::fprintf(recorder.file, " %u", code);
  std::fputc('\n', recorder.file);
}

namespace {
// The order must match the fields table in ParseReading. The caller has already written the start
// of the line, hence the leading space.
void WriteReading(FILE* file, const GamePortReading& r) {
  std::fprintf(file, " %d %d %d %d %d %d %d %d\n", r.Joy1X, r.Joy1Y, r.Joy2X, r.Joy2Y, r.Joy1Button1,
               r.Joy1Button2, r.Joy2Button1, r.Joy2Button2);
}
}  // namespace

void RecordCalibrationReading(Recorder& recorder, const GamePortReading& reading) {
  if (!recorder.file) return;
  std::fprintf(recorder.file, "port cal");
  WriteReading(recorder.file, reading);
}

void RecordFrameReading(Recorder& recorder, int32_t frame, const GamePortReading& reading) {
  if (!recorder.file) return;
  std::fprintf(recorder.file, "port %d", frame);
  WriteReading(recorder.file, reading);
}

// Clearing the pointer makes a second close, or a late Record call, do nothing.
void CloseRecorder(Recorder& recorder) {
  if (recorder.file) std::fclose(recorder.file);
  recorder.file = nullptr;
}
