// The command line: the single-dash stick switches and the model name, and
// the long options for the sticks, the window and automation (replays,
// telemetry, frame dumps) and the sound. The long options are one table in
// command_line.cpp, from which both the parser and the usage text come.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "options/settings_file.h"

constexpr size_t kMaxModelFileName = 29;  // including an appended ".POL"

struct CommandLine {
  std::string modelFileName = "TRAINER.POL";
  int16_t joystickMode = 3;

  bool help = false;
  bool version = false;  // --version, -V
  bool headless = false;
  std::string dataDir;  // change into it before start-up
  std::string site;     // --site: then into its sites/NAME
  int64_t frames = -1;  // end after this many frames; -1: run until Esc
  std::string replayFile;
  // Each output of the run that the line names ("record", "telemetry",
  // "dump-frames", "sound-out", ...: the option without its dashes) and its path.
  std::map<std::string, std::string> outputPaths;
  bool timedemo = false;

  int scale = 3;  // window size in multiples of 320x240
  bool fullscreen = false;
  int fps = 30;                  // presented frames per second; 0 = unpaced
  bool hints = true;             // lines of help below the picture
  bool hintFigures = false;      // the flight's figures among them
  bool pauseOnFocusLoss = true;  // the window pauses itself when it loses the keyboard
  bool autoZoom = false;         // the zoom keeps the aircraft in sight

  std::string viewModel;  // --view: show this model turning instead of flying
  std::string ghostFile;  // --ghost: a recorded flight flown alongside
  std::string lesson;     // --lesson: the lesson's name, read from lessons/NAME.lesson of the data folder

  bool mute = false;  // the speakers start silent (the sound file still gets the sound)
  bool mono = false;  // one channel of sound, in the speakers and the sound file
  int volume = 100;   // 0 to 100

  bool listSticks = false;
  std::vector<std::string> stickMaps;  // --stick-map values, in order
  bool sticksAsJoystick = false;
  std::string rememberedSticks[2];  // each stick's last calibration as the settings file keeps it; "" none

  std::string settingsFile;  // --settings-file: read (and save) this one
  bool noSettings = false;
  bool saveSettings = false;
  bool showSettings = false;     // --settings
  std::string settingsFileRead;  // absolute: the settings file the run read (or would have), so no output replaces it

  // The long options the arguments gave, and "model" for a model name, in order.
  std::vector<std::string> givenOptions;
};

// Scans the arguments (argv[1..]) into commandLine, over what it holds
// already. Returns false with a one-line message (without line end) in
// error when the line cannot be used. A switch that the settings file keeps
// (--fullscreen) also takes "=yes" or "=no", so it can be turned off for a run.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

enum class OptionKind {
  kUnknown,          // no option of this program
  kCommandLineOnly,  // an option that no settings file keeps (--frames)
  kSetting,          // one the settings file keeps, or "model" for the model name
};
OptionKind KindOfOption(const std::string& name);

// A setting from elsewhere than the arguments (the settings file): the long
// option name, or "model", with its value, checked as on the command line;
// a switch takes "yes" or "no". False with the command line's one-line error.
bool ApplyOption(const std::string& name, const std::string& value, CommandLine& commandLine, std::string& error);

// Every setting the settings file keeps, with its value in commandLine as
// the file would hold it: the model name first, then in the option table's order.
std::vector<Setting> KeptSettings(const CommandLine& commandLine);

// The path the output option names, or "" when the line names none.
const std::string& OutputPath(const CommandLine& commandLine, const std::string& option);

// The usage text printed by --help.
const char* UsageText();
