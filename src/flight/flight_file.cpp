#include "flight/flight_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/input_file.h"
#include "platform/text_line.h"

namespace {

// Lines are taken as a text-mode line reader with an 80-byte buffer takes
// them: at most 79 characters at a time, so a long line arrives in pieces
// and each piece is examined as a line of its own.
constexpr int kLineBuffer = 80;

void LowerCase(char* text) {
  for (; *text != '\0'; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number at text: optional white space, optional sign, digits
// with an optional decimal point (at least one digit), optional exponent.
// Hexadecimal forms and the words inf and nan are not numbers here.
// Anything after the number is ignored.
std::optional<double> ReadNumber(const char* text) {
  while (IsSpace(*text)) ++text;
  const char* const start = text;
  if (*text == '+' || *text == '-') ++text;
  if (text[0] == '0' && text[1] == 'x') return std::nullopt;
  int digits = 0;
  for (; IsDigit(*text); ++text) ++digits;
  if (*text == '.')
    for (++text; IsDigit(*text); ++text) ++digits;
  if (digits == 0) return std::nullopt;
  const char* end = text;
  if (*text == 'e') {
    const char* exponent = text + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) {
      while (IsDigit(*exponent)) ++exponent;
      end = exponent;
    }
  }
  // strtod would read further than the syntax above in places (hexadecimal
  // digits, inf, nan), so it gets exactly the matched text.
  char number[kLineBuffer];
  const auto length = static_cast<size_t>(end - start);
  for (size_t i = 0; i < length; ++i) number[i] = start[i];
  number[length] = '\0';
  return std::strtod(number, nullptr);
}

// "key", any white space, "=", a number: the key must open the line.
std::optional<double> MatchLine(const char* line, const std::string& key) {
  for (const char k : key) {
    if (*line != k) return std::nullopt;
    ++line;
  }
  while (IsSpace(*line)) ++line;
  if (*line != '=') return std::nullopt;
  return ReadNumber(line + 1);
}

}  // namespace

std::string FlightModelFileName(const std::string& modelFileName) {
  // Only the file's own name is cut, never a folder on its path: a dot in
  // "../my.models/" or in "./" belongs to the folder.
  const size_t nameStart = modelFileName.rfind('/') + 1;  // 0 when there is no folder
  const size_t dot = modelFileName.find('.', nameStart);
  return modelFileName.substr(0, dot) + ".FM";
}

void ReadParameterFromText(const std::string& text, const char* key, double& destination) {
  std::string lowerKey = key;
  for (char& c : lowerKey) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool carriageReturnEnds = LineEndsOf(text) == LineEnds::kCarriageReturn;
  const char* const lineEnds = carriageReturnEnds ? "\r\n" : "\n";
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find_first_of(lineEnds, lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    for (size_t piece = lineStart; piece < lineEnd || piece == lineStart; piece += kLineBuffer - 1) {
      char line[kLineBuffer];
      const size_t length = std::min(lineEnd - piece, static_cast<size_t>(kLineBuffer - 1));
      text.copy(line, length, piece);
      line[length] = '\0';  // a NUL inside ends the piece's text, as in a C buffer
      LowerCase(line);
      if (const std::optional<double> value = MatchLine(line, lowerKey)) destination = *value;
      if (length == 0) break;
    }
    lineStart = lineEnd + (carriageReturnEnds && text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
  }
}

FlightFileRead ReadFlightParameters(const std::string& fileName, FlightParameters& parameters, std::string& problem) {
  const InputFile input = OpenInputFile(fileName, kMaxFlightFileBytes);
  if (input.problem == InputFileProblem::kMissing) return FlightFileRead::kMissing;  // the built-in values stand
  if (input.problem != InputFileProblem::kNone) {
    problem = DescribeProblem(input, kMaxFlightFileBytes);
    return FlightFileRead::kRefused;
  }
  // Read once, and never more than the bound, even from a file that grows.
  std::string text(kMaxFlightFileBytes + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), input.file));
  const bool unreadable = std::ferror(input.file) != 0;
  std::fclose(input.file);
  if (unreadable || text.size() > kMaxFlightFileBytes) {
    problem = unreadable ? "cannot be read" : "larger than " + std::to_string(kMaxFlightFileBytes) + " bytes";
    return FlightFileRead::kRefused;
  }
  ReadParameterFromText(text, "Model", parameters.Model);
  ReadParameterFromText(text, "Gravity", parameters.Gravity);
  ReadParameterFromText(text, "WingArea", parameters.WingArea);
  ReadParameterFromText(text, "StabArea", parameters.StabArea);
  ReadParameterFromText(text, "ElevatorArea", parameters.ElevatorArea);
  ReadParameterFromText(text, "AileronArea", parameters.AileronArea);
  ReadParameterFromText(text, "Weight", parameters.Weight);
  ReadParameterFromText(text, "PitchRate", parameters.PitchRate);
  ReadParameterFromText(text, "RollRate", parameters.RollRate);
  ReadParameterFromText(text, "YawRate", parameters.YawRate);
  ReadParameterFromText(text, "FrameTime", parameters.FrameTime);
  return FlightFileRead::kRead;
}
