/*
 * Turns the argument list into a CommandLine in one pass from left to right. ParseCommandLine
 * splits each long option into name and value and checks both against kLongOptions;
 * ApplyLongOption then converts the value and stores it. Once the arguments are read, the model
 * name is completed and measured. The first error ends the scan, and what was stored before it
 * stays in the CommandLine, so a caller must not use it after false.
 */
#include "shell/command_line.h"

#include <cstring>

#include "shell/whole_number.h"

namespace {

// A long option, and whether it takes a value (after "=" or as the next argument).
struct LongOption {
  // Without the leading dashes, as ParseCommandLine compares it after cutting them off.
  const char* name;
  bool needsValue;
};

// A name missing here is refused as unknown before ApplyLongOption sees it. A new option therefore
// needs a row here and a branch there; with the row alone it would be accepted and do nothing.
constexpr LongOption kLongOptions[] = {
    {"help", false},      {"headless", false},   {"data", true},       {"frames", true},
    {"replay", true},     {"record", true},      {"telemetry", true},  {"dump-frames", true},
    {"timedemo", false},  {"scale", true},       {"fullscreen", false}, {"fps", true},
    {"list-sticks", false}, {"stick-map", true}, {"sticks-as-joystick", false},
};

// Relies on the caller having checked the name and whether a value belongs to it; an option
// without one arrives with value empty. Numbers are range-checked before they are stored, so a
// refused one leaves its field unchanged.
bool ApplyLongOption(const std::string& name, const std::string& value, CommandLine& cl, std::string& error) {
  int64_t number = 0;
  if (name == "help") cl.help = true;
  else if (name == "headless") cl.headless = true;
  else if (name == "data") cl.dataDir = value;
  else if (name == "frames") {
    // The lower bound keeps a given count apart from the -1 that means no limit. The upper one
    // suits the int32_t frame number it is compared with.
    if (!ParseWholeNumber(value, 1, INT32_MAX, number)) {
      error = "--frames needs a whole number of frames from 1 up, not \"" + value + "\"";
      return false;
    }
    cl.frames = number;
  } else if (name == "replay") cl.replayFile = value;
  else if (name == "record") cl.recordFile = value;
  else if (name == "telemetry") cl.telemetryFile = value;
  else if (name == "dump-frames") cl.dumpDir = value;
  else if (name == "timedemo") cl.timedemo = true;
  else if (name == "scale") {
    if (!ParseWholeNumber(value, 1, 16, number)) {
      error = "--scale needs a whole number from 1 to 16, not \"" + value + "\"";
      return false;
    }
    cl.scale = static_cast<int>(number);
  } else if (name == "fullscreen") cl.fullscreen = true;
  else if (name == "fps") {
    if (!ParseWholeNumber(value, 0, 1000, number)) {
      error = "--fps needs a whole number from 0 to 1000, not \"" + value + "\"";
      return false;
    }
    // The range check above makes the narrowing lossless; 0 is let through because it means
    // unpaced.
    cl.fps = static_cast<int>(number);
  } else if (name == "list-sticks") cl.listSticks = true;
  else if (name == "stick-map") cl.stickMaps.push_back(value);
  else if (name == "sticks-as-joystick") cl.sticksAsJoystick = true;
  return true;
}

}  // namespace

// A repeated option overwrites the earlier one, except --stick-map, whose values add up. --help
// only sets its flag, so an error further along the line is still reported.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& cl, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') {
      std::string body = arg + 2;
      std::string value;
      bool hasInlineValue = false;
      // Only the first equals sign divides, since values may hold more:
      // --stick-map=Joy1X=0,Joy1Y=1 gives the name stick-map and the value Joy1X=0,Joy1Y=1. The
      // value is copied out before resize cuts it off.
      if (size_t eq = body.find('='); eq != std::string::npos) {
        value = body.substr(eq + 1);
        body.resize(eq);
        hasInlineValue = true;
      }
      const LongOption* option = nullptr;
      for (const LongOption& candidate : kLongOptions) {
        if (body == candidate.name) option = &candidate;
      }
      if (!option) {
        error = std::string("unknown option ") + arg + " (see --help)";
        return false;
      }
      // An empty inline value, as in --data=, counts as given and is stored as an empty string.
      if (option->needsValue && !hasInlineValue) {
        if (i + 1 >= argc) {
          error = "--" + body + " needs a value (see --help)";
          return false;
        }
        // Takes the next argument whatever it looks like, even one that starts with a dash, and
        // steps i past it so that it is not read again as a model name or switch.
        value = argv[++i];
      } else if (!option->needsValue && hasInlineValue) {
        error = "--" + body + " takes no value (see --help)";
        return false;
      }
      if (!ApplyLongOption(body, value, cl, error)) return false;
    } else if (arg[0] == '-') {
      // Only the character after the dash counts; anything else is ignored.
      if (arg[1] == '0') cl.JoystickMode = 0;
      else if (arg[1] == '1') cl.JoystickMode = 1;
      else if (arg[1] == '2') cl.JoystickMode = 2;
    } else {
      // The last name given wins.
      cl.modelFileName = arg;
    }
  }
  // The length is measured after the ending is added: 25 characters without a dot become 29 and
  // pass, 26 become 30 and are refused.
  if (cl.modelFileName.find('.') == std::string::npos) cl.modelFileName += ".POL";
  if (cl.modelFileName.size() > kMaxModelFileName) {
    error = "model file name \"" + cl.modelFileName + "\" is longer than 29 characters";
    return false;
  }
  return true;
}

// One string literal, so the caller has nothing to free. The defaults it quotes are typed in by
// hand and must follow those in CommandLine.
const char* UsageText() {
  return "Usage: rcsim [MODEL[.POL]] [-0|-1|-2] [options]\n"
         "\n"
         "Flies the model aircraft MODEL (default TRAINER.POL) from the files of the\n"
         "current folder: MODEL.FM, STAT*.POL, sky.bmp, mount.bmp, qorvan.pal.\n"
         "\n"
         "Sticks:\n"
         "  -0                 keyboard only, no stick calibration\n"
         "  -1                 stick 1 flies aileron and elevator\n"
         "  -2                 stick 2 adds rudder (default: stick 2 adds throttle too)\n"
         "  --list-sticks      list the joysticks, gamepads and transmitters connected\n"
         "  --stick-map MAP    map device axes to the sticks, e.g. Joy1X=0,Joy1Y=1,Joy2X=3,Joy2Y=-2\n"
         "                     (a minus sign reverses that axis)\n"
         "  --sticks-as-joystick  read gamepads as plain joysticks (raw axes)\n"
         "\n"
         "Window:\n"
         "  --scale N          window size, N times 320x240 (default 3)\n"
         "  --fullscreen       start full screen (Alt+Enter or F11 toggles)\n"
         "  --fps N            frames shown per second (default 30; 0 = as fast as possible)\n"
         "\n"
         "Automation:\n"
         "  --headless         no window; keys only from --replay\n"
         "  --data DIR         read the data files from DIR\n"
         "  --frames N         end after N frames\n"
         "  --replay FILE      play the keys (and stick readings) of FILE\n"
         "  --record FILE      write the keys (and stick readings) of this run to FILE\n"
         "  --telemetry FILE   write one CSV row of flight values per frame\n"
         "  --dump-frames DIR  write every shown screen as DIR/frame-NNNNNN.png\n"
         "  --timedemo         run unpaced and print the frames per second measured\n"
         "  --help             show this text\n"
         "\n"
         "Keys: d/e throttle up/down, cursor keys elevator and aileron, z/x rudder,\n"
         "keypad 5 centres the controls, a levels the wings, i resets, +/- zoom,\n"
         "Y/y raise/lower the eye, F12 screenshot, Esc quits.\n";
}
