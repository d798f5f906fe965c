/*
 * Turns a stick's calibration into one line of text and back. Both directions hold the counts in
 * the same order, the low pair, the high pair, then the centre pair, so a change to one needs the
 * same change in the other, or lines already kept read back wrongly.
 */
#include "options/remembered_stick.h"

#include <sstream>

#include "options/whole_number.h"

namespace {
constexpr int64_t kMostCount = 10000;  // a game-port count, as a replay's
}  // namespace

bool ParseRememberedStick(const std::string& text, RememberedStick& parsed, std::string& problem) {
  RememberedStick stick;
  std::istringstream in(text);
  int16_t* counts[6] = {&stick.low[0],  &stick.low[1],    &stick.high[0],
                        &stick.high[1], &stick.centre[0], &stick.centre[1]};
  for (int16_t* count : counts) {
    std::string word;
    int64_t value = 0;
    if (!(in >> word) || !ParseWholeNumber(word, 0, kMostCount, value)) {
      problem = "needs six counts from 0 to 10000 (low, high and centre of both axes) and the device's name";
      return false;
    }
    *count = static_cast<int16_t>(value);
  }
  // The name is the rest of the line, blanks within it included; with nothing left, device stays
  // empty for the check below.
  std::getline(in >> std::ws, stick.device);
  for (int axis = 0; axis < 2; ++axis) {
    if (stick.low[axis] > stick.centre[axis] || stick.centre[axis] > stick.high[axis]) {
      problem = "needs each axis's centre between its low and high counts";
      return false;
    }
  }
  if (stick.device.empty()) {
    problem = "needs the device's name after the six counts";
    return false;
  }
  // Copied only now, so a refused text leaves the caller's stick as it was.
  parsed = stick;
  return true;
}

std::string RememberedStickText(const RememberedStick& stick) {
  std::string text;
  for (const int16_t* pair : {stick.low, stick.high, stick.centre}) {
    text += std::to_string(pair[0]) + " " + std::to_string(pair[1]) + " ";
  }
  return text + stick.device;
}
