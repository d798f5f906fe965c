// Replay files: the keys (and stick readings) of a flight, frame by frame,
// so that a flight can be flown again exactly. Text, one event per line:
//   # comment                      (from # to the line end; blank lines ignored)
//   <frame> <code> [<code> ...]    console codes waiting at the keys step of frame
//                                  <frame> (0 = first); extended keys as 0 <scan>
//   port cal <8 values>            one game-port reading of the calibration, in order
//   port <frame> <8 values>        the game-port reading of that frame
// The 8 values are Joy1X Joy1Y Joy2X Joy2Y Joy1Button1 Joy1Button2 Joy2Button1 Joy2Button2.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "input/game_port.h"

// Held compactly, since a replay may hold millions of lines: the codes of
// every key line side by side, and per line its frame and its codes' place.
struct ReplayKeyLine {
  int32_t frame;
  uint32_t firstCode;
  uint32_t codeCount;
};

struct FrameReading {
  int32_t frame;
  GamePortReading reading;
};

struct Replay {
  std::vector<ReplayKeyLine> keyLines;  // by frame, and lines of one frame in file order
  std::vector<uint8_t> keyCodes;
  std::vector<GamePortReading> calibrationReadings;
  size_t nextCalibrationReading = 0;
  std::vector<FrameReading> frameReadings;  // by frame; of several for one frame the last counts
  bool HasPortReadings() const { return !calibrationReadings.empty() || !frameReadings.empty(); }
};

// Adds a key line for frame behind the lines that frame has already.
void AddReplayKeys(Replay& replay, int32_t frame, const std::vector<uint8_t>& codes);

// The codes of every key line of frame, in file order.
std::vector<uint8_t> ReplayKeysOf(const Replay& replay, int32_t frame);

// The game-port reading of frame, or nullptr when the replay holds none.
const GamePortReading* ReplayReadingOf(const Replay& replay, int32_t frame);

// Whether the replay ends its flight: an Esc among its keys (a 27 that is not
// the scan code of an extended key).
bool ReplayPressesEsc(const Replay& replay);

// The first line of every recording the program writes, and of a replay
// written as one (the soak's): the file says it is a flight, not some other
// file given by mistake.
constexpr const char* kRecordingFirstLine =
    "# rcsim flight: <frame> <key codes>; port <frame|cal> <8 game-port values>";

// The bounds of a replay file: about four hours of flight with stick
// readings in every frame; for a file that begins as a recording, days of
// it, since a long recorded flight must replay; and a line for the keys of
// one frame that holds tens of thousands of presses.
constexpr int64_t kMaxReplayBytes = 16 * 1024 * 1024;
constexpr int64_t kMaxRecordingBytes = 128 * 1024 * 1024;
constexpr size_t kMaxReplayLineChars = 1024 * 1024;

// Reads the file line by line. On failure returns false with "FILE:LINE: problem" (or "FILE: problem") in error.
bool LoadReplay(const std::string& fileName, Replay& replay, std::string& error);
