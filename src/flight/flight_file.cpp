#include "flight/flight_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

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
  return modelFileName.substr(0, modelFileName.find('.')) + ".FM";
}

void ReadParameter(const std::string& fileName, const char* key, double& destination) {
  std::string lowerKey = key;
  for (char& c : lowerKey) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::FILE* file = std::fopen(fileName.c_str(), "r");
  if (file == nullptr) return;  // the built-in values stand
  char line[kLineBuffer];
  while (std::fgets(line, kLineBuffer, file) != nullptr) {
    LowerCase(line);
    if (const std::optional<double> value = MatchLine(line, lowerKey)) destination = *value;
  }
  std::fclose(file);
}

void ReadFlightParameters(const std::string& fileName, FlightParameters& parameters) {
  ReadParameter(fileName, "Model", parameters.Model);
  ReadParameter(fileName, "Gravity", parameters.Gravity);
  ReadParameter(fileName, "WingArea", parameters.WingArea);
  ReadParameter(fileName, "StabArea", parameters.StabArea);
  ReadParameter(fileName, "ElevatorArea", parameters.ElevatorArea);
  ReadParameter(fileName, "AileronArea", parameters.AileronArea);
  ReadParameter(fileName, "Weight", parameters.Weight);
  ReadParameter(fileName, "PitchRate", parameters.PitchRate);
  ReadParameter(fileName, "RollRate", parameters.RollRate);
  ReadParameter(fileName, "YawRate", parameters.YawRate);
  ReadParameter(fileName, "FrameTime", parameters.FrameTime);
}
