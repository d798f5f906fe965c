// The command line: the single-dash stick switches and the model name, and
// the long options for the sticks, the window and automation (replays,
// telemetry, frame dumps). The long options are one table in
// command_line.cpp, from which both the parser and the usage text come.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxModelFileName = 29;  // including an appended ".POL"

struct CommandLine {
  std::string modelFileName = "TRAINER.POL";
  int16_t JoystickMode = 3;

  bool help = false;
  bool headless = false;
  std::string dataDir;        // change into it before start-up
  int64_t frames = -1;        // end after this many frames; -1: run until Esc
  std::string replayFile;
  std::string recordFile;
  std::string telemetryFile;
  std::string dumpDir;
  bool timedemo = false;

  int scale = 3;              // window size in multiples of 320x240
  bool fullscreen = false;
  int fps = 30;               // presented frames per second; 0 = unpaced

  bool listSticks = false;
  std::vector<std::string> stickMaps;  // --stick-map values, in order
  bool sticksAsJoystick = false;
};

// Scans the arguments (argv[1..]). Returns false with a one-line message
// (without line end) in error when the line cannot be used.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

// The usage text printed by --help.
const char* UsageText();
