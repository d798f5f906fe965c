/*
 * Reads a replay file into flat lists and answers what happens in a given frame. LoadReplay parses
 * line by line and then sorts by frame; the lookups are binary searches that need this order, and
 * AddReplayKeys keeps it. All key codes share one vector, into which each key line holds an offset
 * and a count, so sorting the lines moves no codes. Calibration readings have no frame and stay in
 * file order.
 */
#include "run/replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <new>

#include "options/whole_number.h"
#include "platform/console_keys.h"
#include "platform/input_file.h"
#include "platform/quoted_text.h"
#include "platform/text_line.h"

namespace {

// Digits with an optional minus: a whole number, whatever its size.
bool IsWholeNumberText(const std::string& token) {
  // The size test below refuses an empty token and a lone minus.
  const size_t digits = token.starts_with('-') ? 1 : 0;
  return token.size() > digits && token.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A number that is only too large (or below 0) is told the range.
bool ParseFrame(const std::string& token, int64_t& frame, std::string& problem) {
  // The upper bound lets callers cast the frame to int32_t without loss. 3000000000 fails here and
  // is told the range; 12x is told only that it is no frame number.
  if (ParseWholeNumber(token, 0, INT32_MAX, frame)) return true;
  problem = QuotedForMessage(token) + " is not a frame number" +
            (IsWholeNumberText(token) ? " from 0 to " + std::to_string(INT32_MAX) : std::string());
  return false;
}

// Words of a line: what lies between blanks, tabs and the other white space.
std::vector<std::string> SplitWords(const std::string& line) {
  static const char* const kBlanks = " \t\n\v\f\r";
  std::vector<std::string> words;
  for (size_t start = line.find_first_not_of(kBlanks); start != std::string::npos;
       start = line.find_first_not_of(kBlanks, start)) {
    // For the last word end is npos: substr takes the rest of the line, and the next search,
    // starting at npos, finds nothing and ends the loop.
    const size_t end = line.find_first_of(kBlanks, start);
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

bool ParseReading(const std::vector<std::string>& tokens, GamePortReading& reading, std::string& problem) {
  // Ten words are port, the frame or cal, and the eight values, which start at index 2.
  if (tokens.size() != 10) {
    problem = "a port line needs a frame (or cal) and 8 values";
    return false;
  }
  int16_t* fields[8] = {&reading.Joy1X,       &reading.Joy1Y,       &reading.Joy2X,       &reading.Joy2Y,
                        &reading.Joy1Button1, &reading.Joy1Button2, &reading.Joy2Button1, &reading.Joy2Button2};
  for (int i = 0; i < 8; ++i) {
    int64_t value = 0;
    bool isButton = i >= 4;
    // The first four values are axis counts, the last four buttons. The range is checked before
    // the value is narrowed to int16_t.
    if (!ParseWholeNumber(tokens[2 + i], 0, isButton ? 1 : kMaxGamePortPolls, value)) {
      problem = QuotedForMessage(tokens[2 + i]) + " is not a " +
                (isButton ? std::string("button state (0 or 1)") : std::string("count from 0 to 10000"));
      return false;
    }
    *fields[i] = static_cast<int16_t>(value);
  }
  return true;
}

// Needs at least one word, as tokens[0] is read unchecked. When it fails, codes of the bad line
// may already be in keyCodes, so the caller must give up the load.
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
    if (!ParseFrame(tokens[1], frame, problem)) return false;
    if (!ParseReading(tokens, reading, problem)) return false;
    replay.frameReadings.push_back({static_cast<int32_t>(frame), reading});
    return true;
  }
  if (!ParseFrame(tokens[0], frame, problem)) return false;
  if (tokens.size() < 2) {
    problem = "a key line needs at least one key code after the frame";
    return false;
  }
  const auto firstCode = static_cast<uint32_t>(replay.keyCodes.size());
  for (size_t i = 1; i < tokens.size(); ++i) {
    int64_t code = 0;
    if (!ParseWholeNumber(tokens[i], 0, 255, code)) {
      problem = QuotedForMessage(tokens[i]) + " is not a key code from 0 to 255";
      return false;
    }
    replay.keyCodes.push_back(static_cast<uint8_t>(code));
  }
  // The count leaves out the frame word. With 5 codes held before, the line "12 0 72" becomes
  // frame 12, firstCode 5, codeCount 2.
  replay.keyLines.push_back({static_cast<int32_t>(frame), firstCode, static_cast<uint32_t>(tokens.size() - 1)});
  return true;
}

// The auto parameters make this a template, so its types are spelled out where it is passed to an
// algorithm, which could not deduce them.
bool EarlierFrame(const auto& a, const auto& b) { return a.frame < b.frame; }

// The lines as read, put in frame order; a stable sort keeps the file order
// of the lines of one frame.
void SortByFrame(Replay& replay) {
  std::stable_sort(replay.keyLines.begin(), replay.keyLines.end(), EarlierFrame<ReplayKeyLine, ReplayKeyLine>);
  std::stable_sort(replay.frameReadings.begin(), replay.frameReadings.end(), EarlierFrame<FrameReading, FrameReading>);
}

std::pair<std::vector<ReplayKeyLine>::const_iterator, std::vector<ReplayKeyLine>::const_iterator> KeyLinesOf(
    const Replay& replay, int32_t frame) {
  // Only the frame of the probe is compared. For a frame without lines both iterators are equal
  // and mark where such a line belongs.
  return std::equal_range(replay.keyLines.begin(), replay.keyLines.end(), ReplayKeyLine{frame, 0, 0},
                          EarlierFrame<ReplayKeyLine, ReplayKeyLine>);
}

}  // namespace

void AddReplayKeys(Replay& replay, int32_t frame, const std::vector<uint8_t>& codes) {
  // firstCode is the size before the codes are appended, so this line must come before the insert.
  const ReplayKeyLine line{frame, static_cast<uint32_t>(replay.keyCodes.size()), static_cast<uint32_t>(codes.size())};
  replay.keyCodes.insert(replay.keyCodes.end(), codes.begin(), codes.end());
  // Inserting at the end of the range puts the new keys after those the frame already has and
  // keeps the frame order.
  replay.keyLines.insert(KeyLinesOf(replay, frame).second, line);
}

// Joins the codes of all lines of the frame, in their stored order; a frame without lines gives an
// empty vector.
std::vector<uint8_t> ReplayKeysOf(const Replay& replay, int32_t frame) {
  std::vector<uint8_t> codes;
  const auto [first, last] = KeyLinesOf(replay, frame);
  for (auto line = first; line != last; ++line) {
    const auto begin = replay.keyCodes.begin() + line->firstCode;
    codes.insert(codes.end(), begin, begin + line->codeCount);
  }
  return codes;
}

const GamePortReading* ReplayReadingOf(const Replay& replay, int32_t frame) {
  // The last of several readings for one frame wins. With frames 3, 7, 7, asking for 7 lands past
  // the end and steps back to the second 7. Asking for 5 lands on the first 7, steps back to 3 and
  // gives nullptr.
  const auto after = std::upper_bound(replay.frameReadings.begin(), replay.frameReadings.end(), FrameReading{frame, {}},
                                      EarlierFrame<FrameReading, FrameReading>);
  if (after == replay.frameReadings.begin() || (after - 1)->frame != frame) return nullptr;
  // This points into frameReadings, so it holds only until that vector changes.
  return &(after - 1)->reading;
}

// Adds to what replay already holds. After a failure replay may be partly filled and unsorted, so
// it is not to be used.
bool LoadReplay(const std::string& fileName, Replay& replay, std::string& error) {
  // The bound depends on the first line, so the size is checked once that is read.
  const InputFile input = OpenInputFile(fileName);
  switch (input.problem) {
    case InputFileProblem::kNone: break;
    case InputFileProblem::kMissing: error = fileName + ": cannot open replay file"; return false;
    case InputFileProblem::kNotRegular: error = fileName + ": not a regular file"; return false;
    default: error = fileName + ": cannot open replay file: " + DescribeProblem(input); return false;
  }
  // Closes the file on every way out, the early error returns included.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(input.file, std::fclose);
  TextLines lines{file.get()};
  std::string line;
  int lineNumber = 0;
  int64_t maxBytes = kMaxReplayBytes;
  try {
    for (LineRead read; (read = ReadTextLine(lines, line, kMaxReplayLineChars)) != LineRead::kEnd;) {
      // Blank and comment lines count too, so the number in a message matches the one an editor
      // shows.
      ++lineNumber;
      const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
      if (read == LineRead::kUnreadable) {  // a bad disk: not an empty flight
        error = fileName + ": cannot read replay file";
        return false;
      }
      // A file that starts with the line OpenRecording writes gets the recording's bound; the same
      // words further down change nothing.
      if (lineNumber == 1 && read == LineRead::kLine && line == kRecordingFirstLine) maxBytes = kMaxRecordingBytes;
      struct stat status = {};
      // The size on disk is asked once, so a file too large is refused before any line is parsed.
      const bool tooLarge = (lineNumber == 1 && fstat(fileno(file.get()), &status) == 0 && status.st_size > maxBytes) ||
                            std::ftell(file.get()) > maxBytes;  // or it grew since it was opened
      if (tooLarge) {
        error = fileName + ": replay file larger than " + std::to_string(maxBytes) + " bytes";
        return false;
      }
      if (read == LineRead::kTooLong) {
        error = where + "line longer than " + std::to_string(kMaxReplayLineChars) + " characters";
        return false;
      }
      // A # cuts the line wherever it stands, even inside a word: "12 27#up" is read as "12 27".
      if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      const std::vector<std::string> tokens = SplitWords(line);
      // Also guards ParseLine, which needs at least one word.
      if (tokens.empty()) continue;
      std::string problem;
      if (!ParseLine(tokens, replay, problem)) {
        error = where + problem;
        return false;
      }
    }
    SortByFrame(replay);
  } catch (const std::bad_alloc&) {
    error = fileName + ": not enough memory to hold the replay";
    return false;
  }
  return true;
}

// Relies on keyLines being in frame order, so that the lines of one frame are neighbours.
bool ReplayPressesEsc(const Replay& replay) {
  // The codes of one frame are read as one run: an extended key's scan code
  // may stand on the next line of the same frame, never in another frame.
  bool scanCodeNext = false;
  for (size_t i = 0; i < replay.keyLines.size(); ++i) {
    const ReplayKeyLine& line = replay.keyLines[i];
    if (i > 0 && replay.keyLines[i - 1].frame != line.frame) scanCodeNext = false;
    for (uint32_t c = 0; c < line.codeCount; ++c) {
      const uint8_t code = replay.keyCodes[line.firstCode + c];
      // The code after a 0 is used up whatever its value. Thus 0 followed by the Esc code is no
      // Esc, while 0 0 and then the Esc code is one.
      if (scanCodeNext) scanCodeNext = false;
      else if (code == 0) scanCodeNext = true;
      else if (code == kKeyEsc) return true;
    }
  }
  return false;
}
