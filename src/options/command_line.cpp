/*
 * Reads the program's options into a CommandLine, from argv or one at a time by name, and builds
 * the usage text from the same table. An entry of kLongOptions ties a name to its help, its check
 * and, for a setting, the way back to text. ParseCommandLine and ApplyOption both look the name up
 * with FindLongOption and go through ApplyLongOption, so a value meets the same checks either way.
 * KindOfOption and KeptSettings go by whether an entry has kept. A failure returns false with a
 * line in error, and what was applied before it stays in the CommandLine.
 */
#include "options/command_line.h"

#include <string>

#include "options/remembered_stick.h"
#include "options/whole_number.h"
#include "platform/quoted_text.h"
#include "platform/stick_options.h"

namespace {

// Groups the options in the usage text. The order of the groups is that of kSections, not of this
// list, and a new section needs an entry there or its options are not shown.
enum class Section { kSticks, kWindow, kSound, kModels, kPractice, kAutomation, kSettings };

// A long option: its name, what its value is called in the usage text (none
// for a switch), its help (a line break starts a continuation line), and
// what it does to the command line (a switch is handed "yes", or the value
// it was given). Returns false with a one-line error. An option that the
// settings file keeps says what its value in force is, as the file holds it.
// An output of the run (src/run/outputs.cpp) has no apply of its own: its
// value is the path it writes, kept under its name in outputPaths.
struct LongOption {
  const char* name;
  // Also decides the parsing: with a name here, ParseCommandLine takes the next argument as the
  // value when there is no "="; with null it leaves that argument alone.
  const char* valueName;
  Section section;
  const char* help;
  bool (*apply)(const std::string& value, CommandLine& commandLine, std::string& error) = nullptr;
  // Being set is what makes an option a setting: KindOfOption and the usage text go by it, and a
  // switch accepts "=no" only when it has one.
  std::string (*kept)(const CommandLine& commandLine) = nullptr;
};

// A whole number within low .. high into field, or the error that says what is wanted.
template <typename Field>
bool SetNumber(const std::string& value, int64_t low, int64_t high, const char* option, const char* wanted,
               Field& field, std::string& error) {
  int64_t number = 0;
  if (!ParseWholeNumber(value, low, high, number)) {
    error = std::string("--") + option + " needs " + wanted + ", not " + QuotedForMessage(value);
    return false;
  }
  // The cast checks nothing, so low and high have to lie within what Field can hold. On a refusal
  // above, field keeps its old value.
  field = static_cast<Field>(number);
  return true;
}

// A file or folder name; an empty one ("--record=") names nothing and is refused.
bool SetPath(const std::string& value, const char* option, std::string& field, std::string& error) {
  if (value.empty()) {
    error = std::string("--") + option + " needs a name, not an empty value";
    return false;
  }
  field = value;
  return true;
}

// A switch the settings file keeps: "yes" or "no".
bool SetSwitch(const std::string& value, const char* option, bool& field, std::string& error) {
  // Exactly these two words in lower case; "on", "1" or "YES" are refused.
  if (value != "yes" && value != "no") {
    error = std::string("--") + option + " wants yes or no, not " + QuotedForMessage(value);
    return false;
  }
  field = value == "yes";
  return true;
}

std::string YesNo(bool on) { return on ? "yes" : "no"; }

// An empty value forgets the stick's calibration.
bool SetRememberedStick(const std::string& value, int stick, CommandLine& cl, std::string& error) {
  // Used for the check alone. What is kept is the text as given, so the settings get back the same
  // text.
  RememberedStick checked;
  if (!value.empty() && !ParseRememberedStick(value, checked, error)) {
    // On the right, error still holds the parser's own reason, which is wrapped here in the
    // option's name. stick counts from 0 and the names from 1, so stick 0 is reported as
    // --stick1-calibration.
    error = "--stick" + std::to_string(stick + 1) + "-calibration " + error + ", not " + QuotedForMessage(value);
    return false;
  }
  cl.rememberedSticks[stick] = value;
  return true;
}

// Several maps apply in order, and so do the entries of one: joined, they are one map.
std::string JoinedMaps(const std::vector<std::string>& maps) {
  std::string joined;
  // "Joy1X=0" and "Joy1Y=1" become "Joy1X=0,Joy1Y=1". No maps give an empty text.
  for (const std::string& map : maps) joined += (joined.empty() ? "" : ",") + map;
  return joined;
}

using Value = const std::string&;
using Kept = const CommandLine&;

// The order here is the order of the usage text. A new option is one entry
// and, when it needs one, a field of CommandLine; a new output is one entry
// with no apply.
constexpr LongOption kLongOptions[] = {
    {"list-sticks", nullptr, Section::kSticks, "list the joysticks, gamepads and transmitters connected",
     [](Value, CommandLine& cl, std::string&) { return cl.listSticks = true; }},
    {"stick-map", "MAP", Section::kSticks,
     "map device axes to the sticks, e.g. Joy1X=0,Joy1Y=1,Joy2X=3,Joy2Y=-2\n(a minus sign reverses that axis; "
     "DEVICE:AXIS names the device\nby its number or its name in --list-sticks)",
     [](Value v, CommandLine& cl, std::string& e) {
       StickOptions checked;  // a bad map is refused before anything starts, sticks or not
       if (!ParseStickOptions({v}, false, checked, e)) return false;
       // Added to the maps before it, not put in their place, so several --stick-map options work
       // together in the order given.
       cl.stickMaps.push_back(v);
       return true;
     },
     [](Kept cl) { return JoinedMaps(cl.stickMaps); }},
    {"sticks-as-joystick", nullptr, Section::kSticks, "read gamepads as plain joysticks (raw axes)",
     [](Value v, CommandLine& cl, std::string& e) {
       return SetSwitch(v, "sticks-as-joystick", cl.sticksAsJoystick, e);
     },
     [](Kept cl) { return YesNo(cl.sticksAsJoystick); }},

    {"stick1-calibration", "COUNTS", Section::kSticks,
     "stick 1's last calibration, which the program keeps:\nlow, high and centre counts of both axes, then the device",
     [](Value v, CommandLine& cl, std::string& e) { return SetRememberedStick(v, 0, cl, e); },
     [](Kept cl) { return cl.rememberedSticks[0]; }},
    {"stick2-calibration", "COUNTS", Section::kSticks, "stick 2's, the same way",
     [](Value v, CommandLine& cl, std::string& e) { return SetRememberedStick(v, 1, cl, e); },
     [](Kept cl) { return cl.rememberedSticks[1]; }},

    {"scale", "N", Section::kWindow, "window size, N times 320x240 (default 3)",
     [](Value v, CommandLine& cl, std::string& e) {
       // The largest scale, 16, makes a window of 5120x3840.
       return SetNumber(v, 1, 16, "scale", "a whole number from 1 to 16", cl.scale, e);
     },
     [](Kept cl) { return std::to_string(cl.scale); }},
    {"fullscreen", nullptr, Section::kWindow, "start full screen (Alt+Enter or F11 toggles)",
     [](Value v, CommandLine& cl, std::string& e) { return SetSwitch(v, "fullscreen", cl.fullscreen, e); },
     [](Kept cl) { return YesNo(cl.fullscreen); }},
    {"fps", "N", Section::kWindow, "frames shown per second (default 30; 0 = as fast as possible)",
     [](Value v, CommandLine& cl, std::string& e) {
       // 0 has to be inside the range, because it stands for running without a limit.
       return SetNumber(v, 0, 1000, "fps", "a whole number from 0 to 1000", cl.fps, e);
     },
     [](Kept cl) { return std::to_string(cl.fps); }},
    {"hints", nullptr, Section::kWindow, "lines of help in a band below the picture (default yes;\n--hints=no: none)",
     [](Value v, CommandLine& cl, std::string& e) { return SetSwitch(v, "hints", cl.hints, e); },
     [](Kept cl) { return YesNo(cl.hints); }},
    {"hint-figures", nullptr, Section::kWindow, "height, speed, throttle and distance among the hints",
     [](Value v, CommandLine& cl, std::string& e) { return SetSwitch(v, "hint-figures", cl.hintFigures, e); },
     [](Kept cl) { return YesNo(cl.hintFigures); }},
    {"auto-zoom", nullptr, Section::kWindow,
     "zoom so that the aircraft stays at least 12 pixels across\n(+ and - take it over for 10 s)",
     [](Value v, CommandLine& cl, std::string& e) { return SetSwitch(v, "auto-zoom", cl.autoZoom, e); },
     [](Kept cl) { return YesNo(cl.autoZoom); }},
    {"pause-on-focus-loss", nullptr, Section::kWindow,
     "pause when the window loses the keyboard (default yes;\n--pause-on-focus-loss=no flies on)",
     [](Value v, CommandLine& cl, std::string& e) {
       return SetSwitch(v, "pause-on-focus-loss", cl.pauseOnFocusLoss, e);
     },
     [](Kept cl) { return YesNo(cl.pauseOnFocusLoss); }},

    {"mute", nullptr, Section::kSound, "start with the speakers silent (F9 toggles)",
     [](Value v, CommandLine& cl, std::string& e) { return SetSwitch(v, "mute", cl.mute, e); },
     [](Kept cl) { return YesNo(cl.mute); }},
    {"mono", nullptr, Section::kSound, "one channel of sound instead of two",
     [](Value v, CommandLine& cl, std::string& e) { return SetSwitch(v, "mono", cl.mono, e); },
     [](Kept cl) { return YesNo(cl.mono); }},
    {"volume", "N", Section::kSound, "loudness from 0 to 100, heard as loudness (default 100; 50 is -9 dB)",
     [](Value v, CommandLine& cl, std::string& e) {
       return SetNumber(v, 0, 100, "volume", "a whole number from 0 to 100", cl.volume, e);
     },
     [](Kept cl) { return std::to_string(cl.volume); }},
    {"sound-out", "FILE", Section::kSound, "write the flight's sound to FILE (WAV, 16-bit, 44100 Hz, stereo)"},

    {"view", "MODEL", Section::kModels,
     "show MODEL (from the data folder, as a flight's model)\nturning in front of the eye instead of flying:\n"
     "arrows turn it, +/- zoom, space turns it on or off,\n"
     "Esc quits; with --headless --frames N, N frames make one turn",
     [](Value v, CommandLine& cl, std::string& e) {
       if (v.empty()) {
         e = "--view needs a model file";
         return false;
       }
       // Kept as typed: CompleteModelName works on modelFileName alone and adds no ".POL" here.
       cl.viewModel = v;
       return true;
     }},

    {"lesson", "NAME", Section::kPractice,
     "fly the lesson data/lessons/NAME.lesson: goals judged as you fly,\n"
     "a result and a score at the end",
     [](Value v, CommandLine& cl, std::string& e) {
       // The name becomes part of a path, and with neither a dot nor a slash among the allowed
       // characters it cannot lead to another folder.
       const bool plain = !v.empty() && v.size() <= 40 &&
                          v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
       if (!plain) {
         e = "--lesson needs a lesson's name (lower-case letters, digits and -), not " + QuotedForMessage(v);
         return false;
       }
       cl.lesson = v;
       return true;
     }},

    {"ghost", "FILE", Section::kPractice,
     "fly the recorded flight FILE alongside, its aircraft drawn in purple\n(a lesson may name one of its own)",
     [](Value v, CommandLine& cl, std::string& e) { return SetPath(v, "ghost", cl.ghostFile, e); }},

    {"headless", nullptr, Section::kAutomation, "no window; keys only from --replay",
     [](Value, CommandLine& cl, std::string&) { return cl.headless = true; }},
    {"data", "DIR", Section::kAutomation, "read the data files from DIR",
     [](Value v, CommandLine& cl, std::string& e) { return SetPath(v, "data", cl.dataDir, e); },
     [](Kept cl) { return cl.dataDir; }},
    {"site", "NAME", Section::kAutomation, "fly at the site sites/NAME of the data folder (its sky, hills, scenery)",
     [](Value v, CommandLine& cl, std::string& e) {
       // The same rule as for a lesson's name, as this too becomes a folder's name in a path.
       // Upper case is refused, even where the file system would not mind it.
       const bool plain = !v.empty() && v.size() <= 40 &&
                          v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
       if (!plain) {
         e = "--site needs a site's name (lower-case letters, digits and -), not " + QuotedForMessage(v);
         return false;
       }
       cl.site = v;
       return true;
     }},
    {"frames", "N", Section::kAutomation, "end after N frames",
     [](Value v, CommandLine& cl, std::string& e) {
       // At least 1, so a run cannot be asked to end before its first frame. The upper end is
       // INT32_MAX, written out in the message.
       return SetNumber(v, 1, INT32_MAX, "frames", "a whole number of frames from 1 to 2147483647", cl.frames, e);
     }},
    {"replay", "FILE", Section::kAutomation, "play the keys (and stick readings) of FILE",
     [](Value v, CommandLine& cl, std::string& e) { return SetPath(v, "replay", cl.replayFile, e); }},
    {"record", "FILE", Section::kAutomation, "write the keys (and stick readings) of this run to FILE"},
    {"telemetry", "FILE", Section::kAutomation, "write one CSV row of flight values per frame"},
    {"dump-frames", "DIR", Section::kAutomation, "write every shown screen as DIR/frame-NNNNNN.png"},
    {"timedemo", nullptr, Section::kAutomation, "run unpaced and print the frames per second measured",
     [](Value, CommandLine& cl, std::string&) { return cl.timedemo = true; }},
    {"help", nullptr, Section::kAutomation, "show this text (also -h)",
     [](Value, CommandLine& cl, std::string&) { return cl.help = true; }},
    {"version", nullptr, Section::kAutomation, "show the version and the commit it was built from (also -V)",
     [](Value, CommandLine& cl, std::string&) { return cl.version = true; }},

    {"settings", nullptr, Section::kSettings, "show the settings in force and where each one comes from",
     [](Value, CommandLine& cl, std::string&) { return cl.showSettings = true; }},
    {"save-settings", nullptr, Section::kSettings, "keep the settings of this command line in the settings file",
     [](Value, CommandLine& cl, std::string&) { return cl.saveSettings = true; }},
    {"settings-file", "FILE", Section::kSettings, "read and save the settings in FILE",
     [](Value v, CommandLine& cl, std::string& e) { return SetPath(v, "settings-file", cl.settingsFile, e); }},
    {"no-settings", nullptr, Section::kSettings, "leave the settings file unread",
     [](Value, CommandLine& cl, std::string&) { return cl.noSettings = true; }},
};

// An entry without apply is an output. Its path is stored under the option's name, where
// OutputPath finds it, and naming the same output twice keeps the last path.
bool ApplyLongOption(const LongOption& option, const std::string& value, CommandLine& cl, std::string& error) {
  if (option.apply) return option.apply(value, cl, error);
  return SetPath(value, option.name, cl.outputPaths[option.name], error);
}

// Names must match in full; shortened ones are not found. "model" is not in the table, since it is
// given without dashes, so callers that accept it test for it first.
const LongOption* FindLongOption(const std::string& name) {
  for (const LongOption& option : kLongOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

constexpr const char* kUsageHead =
    "Usage: rcsim [MODEL[.POL]] [-0|-1|-2] [options]\n"
    "\n"
    "Flies the model aircraft MODEL (default TRAINER.POL) from the files of the\n"
    "data folder: MODEL.FM, STAT*.POL, sky.bmp, mount.bmp, qorvan.pal. The data\n"
    "folder is --data DIR, else the settings file's, else the current folder when\n"
    "it holds sky.bmp, mount.bmp or qorvan.pal, else the installed one.\n";

// Each section's heading, the lines above its long options, and a
// paragraph below them, flush left so that it reads as prose, not as an option.
struct SectionText {
  Section section;
  const char* heading;
  const char* lines;
  // MakeUsageText prints this for the kSettings section only; a paragraph given to another section
  // would not appear.
  const char* paragraph = "";
};

// The usage text follows this order. Options are matched to a heading by their section, so the
// entries of one section need not stand together in kLongOptions.
constexpr SectionText kSections[] = {
    {Section::kSticks, "Sticks:",
     "  -0                 keyboard only, no stick calibration\n"
     "  -1                 stick 1 flies aileron and elevator\n"
     "  -2                 stick 2 adds rudder (default: stick 2 adds throttle too)\n"},
    {Section::kWindow, "Window:", ""},
    {Section::kSound, "Sound:", ""},
    {Section::kModels, "Models:", ""},
    {Section::kPractice, "Practice:", ""},
    {Section::kAutomation, "Automation:", ""},
    {Section::kSettings, "Settings:", "",
     "The settings file is $XDG_CONFIG_HOME/rcsim/rcsim.conf, else\n"
     "~/.config/rcsim/rcsim.conf; the command line wins over it, and a headless run\n"
     "reads one only when it is named. A switch it keeps takes =no to turn it off\n"
     "for one run. It keeps MODEL and"},
};

constexpr const char* kUsageTail =
    "Keys: d/e throttle up/down, cursor keys elevator and aileron, z/x rudder,\n"
    "keypad 5 centres the controls, a levels the wings, i resets, +/- zoom,\n"
    "Y/y raise/lower the eye, Backspace rewinds 5 s, P pauses, F9 mute,\n"
    "F12 screenshot, Esc quits. A flight key takes a replay over.\n";

// Counted from 0: 21 characters stand before the help. The lines for -0, -1 and -2 in kSections
// are spaced by hand to the same column and have to follow if this changes.
constexpr size_t kHelpColumn = 21;

// "  --NAME VALUE" and the help beside it, each help line at the help column.
std::string UsageLines(const LongOption& option) {
  std::string lead = std::string("  --") + option.name;
  if (option.valueName) lead += std::string(" ") + option.valueName;
  // Pads to the help column but leaves at least two blanks. "  --scale N" has 11 characters and
  // gets 10 blanks; "  --pause-on-focus-loss" has 23, past the column, and gets 2. The test also
  // keeps the unsigned subtraction from wrapping round.
  lead.append(lead.size() + 2 > kHelpColumn ? 2 : kHelpColumn - lead.size(), ' ');
  std::string text;
  // An option whose help is empty would give no line at all, not even its name.
  for (const char* line = option.help; *line;) {
    const char* end = line;
    while (*end && *end != '\n') ++end;
    text += (text.empty() ? lead : std::string(kHelpColumn, ' ')) + std::string(line, end) + "\n";
    // Steps over the line break, or stays on the closing zero, which ends the loop.
    line = *end ? end + 1 : end;
  }
  return text;
}

// " --stick-map, --scale, ..." to the end of the sentence, wrapped at 79
// columns, each line flush left like the rest of its paragraph.
std::string KeptOptionsList(size_t column) {
  std::string text;
  for (const LongOption& option : kLongOptions) {
    if (!option.kept) continue;
    std::string item = std::string(" --") + option.name + ",";
    // column is the length of the line so far. The paragraph's last line has 31 characters;
    // --stick-map brings it to 44 and --sticks-as-joystick to 66, and --stick1-calibration would
    // reach 88, so it starts a new line.
    if (column + item.size() > 79) {
      // Drops the leading blank, which is wanted only between two names on one line.
      item.erase(0, 1);
      text += "\n";
      column = 0;
    }
    text += item;
    column += item.size();
  }
  // The last comma becomes the full stop. This needs at least one option with kept, because back()
  // on an empty string is undefined.
  text.back() = '.';
  return text + "\n";
}

std::string MakeUsageText() {
  std::string text = kUsageHead;
  for (const SectionText& section : kSections) {
    text += std::string("\n") + section.heading + "\n" + section.lines;
    for (const LongOption& option : kLongOptions) {
      if (option.section == section.section) text += UsageLines(option);
    }
    if (section.section == Section::kSettings) {
      const std::string paragraph = section.paragraph;
      // Passes the length of the paragraph's last line, so that the list goes on from there.
      // Without a line break rfind gives npos, and the unsigned sum still comes out as the whole
      // length.
      text += "\n" + paragraph + KeptOptionsList(paragraph.size() - paragraph.rfind('\n') - 1);
    }
  }
  return text + "\n" + kUsageTail;
}

// ".POL" for a name without a dot, and the length the loaders can take.
bool CompleteModelName(CommandLine& cl, std::string& error) {
  // Only a dot in the file's own name counts, not one in a folder on its path.
  const size_t nameStart = cl.modelFileName.rfind('/') + 1;  // 0 when there is no folder
  // In "my.models/PLANE" the name starts at 10 and has no dot, so ".POL" is added in spite of the
  // dot in the folder.
  if (cl.modelFileName.find('.', nameStart) == std::string::npos) cl.modelFileName += ".POL";
  // Tested after the ending is added, so its four characters count, and so does a folder in front
  // of the name.
  if (cl.modelFileName.size() > kMaxModelFileName) {
    error = "model file name " + QuotedForMessage(cl.modelFileName) + " is longer than 29 characters";
    return false;
  }
  return true;
}

}  // namespace

// Starts after the program's name and stops at the first error. Options take effect from left to
// right, so for one that holds a single value the last one given wins.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& cl, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') {
      std::string body = arg + 2;
      std::string value;
      // Tells "--record=" from "--record": both leave value empty, but the first has been given an
      // empty value and must not take the next argument.
      bool hasInlineValue = false;
      // Cuts at the first "=", since a value may hold more of them: "--stick-map=Joy1X=0" is the
      // option stick-map with the value "Joy1X=0".
      if (size_t eq = body.find('='); eq != std::string::npos) {
        value = body.substr(eq + 1);
        body.resize(eq);
        hasInlineValue = true;
      }
      const LongOption* option = FindLongOption(body);
      // A lone "--" ends up here too, as its name is empty; it does not mark the end of the
      // options.
      if (!option) {
        error = std::string("unknown option ") + arg + " (see --help)";
        return false;
      }
      const bool needsValue = option->valueName != nullptr;
      if (needsValue && !hasInlineValue) {
        if (i + 1 >= argc) {
          error = "--" + body + " needs a value (see --help)";
          return false;
        }
        // Taken as it stands, even when it begins with a dash, and skipped by the loop.
        value = argv[++i];
      } else if (!needsValue && !hasInlineValue) {
        // A bare switch means on; SetSwitch expects the word, and the switches that are not kept
        // ignore it.
        value = "yes";
      } else if (!needsValue && !option->kept) {
        // Reached by a switch that is not kept but was given a value, such as "--headless=no". A
        // kept switch goes on with its value to SetSwitch.
        error = "--" + body + " takes no value (see --help)";
        return false;
      }
      if (!ApplyLongOption(*option, value, cl, error)) return false;
      // Noted after the value is accepted, under the name without dashes or value. An option given
      // twice is listed twice, and the one-letter options are not listed.
      cl.givenOptions.push_back(body);
    } else if (arg[0] == '-') {
      // Only the character after the dash counts; anything else is ignored.
      if (arg[1] == '0') cl.joystickMode = 0;
      else if (arg[1] == '1') cl.joystickMode = 1;
      else if (arg[1] == '2') cl.joystickMode = 2;
      else if (arg[1] == 'h') cl.help = true;
      else if (arg[1] == 'V') cl.version = true;
    } else {
      // A later model name replaces an earlier one. It is noted as "model", the name that
      // KindOfOption and ApplyOption know it by.
      cl.modelFileName = arg;
      cl.givenOptions.push_back("model");
    }
  }
  // Done once after all arguments, so the ending and the length are checked on the model name that
  // won, or on the default.
  return CompleteModelName(cl, error);
}

OptionKind KindOfOption(const std::string& name) {
  if (name == "model") return OptionKind::kSetting;
  const LongOption* option = FindLongOption(name);
  if (!option) return OptionKind::kUnknown;
  // For example, "scale" is a setting, "headless" belongs to the command line only, and a name
  // that is not in the table is unknown.
  return option->kept ? OptionKind::kSetting : OptionKind::kCommandLineOnly;
}

// Takes a name without dashes and a value, which a switch needs too, because no "yes" is filled in
// here. Nothing is added to givenOptions.
bool ApplyOption(const std::string& name, const std::string& value, CommandLine& cl, std::string& error) {
  if (name == "model") {
    cl.modelFileName = value;
    return CompleteModelName(cl, error);
  }
  const LongOption* option = FindLongOption(name);
  if (!option) {
    error = "unknown option --" + name;
    return false;
  }
  return ApplyLongOption(*option, value, cl, error);
}

std::vector<Setting> KeptSettings(const CommandLine& cl) {
  // The model comes first and by hand, having no entry in kLongOptions; the others follow in the
  // order of that table.
  std::vector<Setting> settings = {{"model", cl.modelFileName, 0}};
  for (const LongOption& option : kLongOptions) {
    if (option.kept) settings.push_back({option.name, option.kept(cl), 0});
  }
  return settings;
}

const std::string& OutputPath(const CommandLine& cl, const std::string& option) {
  // Static, because the function returns a reference and the empty text has to outlive the call. A
  // path that is found belongs to cl and is valid as long as its entry there.
  static const std::string kNone;
  const auto named = cl.outputPaths.find(option);
  return named == cl.outputPaths.end() ? kNone : named->second;
}

const char* UsageText() {
  // Built at the first call and kept until the program ends, so the pointer returned stays valid
  // and callers need not free it.
  static const std::string text = MakeUsageText();
  return text.c_str();
}
