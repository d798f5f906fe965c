#include "options/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Parsed {
  bool ok;
  CommandLine commandLine;
  std::string error;
};

Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "rcsim");
  Parsed p;
  p.ok = ParseCommandLine(static_cast<int>(args.size()), args.data(), p.commandLine, p.error);
  return p;
}

struct ScanCase {
  std::vector<const char*> args;
  const char* model;
  int16_t mode;
};

TEST(CommandLine, DashSwitchesTakeTheirFirstCharacterAndTheModelGetsPolWithoutADot) {
  const ScanCase cases[] = {
      {{}, "TRAINER.POL", 3},
      {{"-0"}, "TRAINER.POL", 0},
      {{"-1"}, "TRAINER.POL", 1},
      {{"-2"}, "TRAINER.POL", 2},
      {{"-3"}, "TRAINER.POL", 3},        // digits from 3 up are ignored
      {{"-x"}, "TRAINER.POL", 3},        // letters too
      {{"-"}, "TRAINER.POL", 3},         // a lone dash is a switch with nothing after it
      {{"-12"}, "TRAINER.POL", 1},       // only the first character after the dash counts
      {{"-1", "-0"}, "TRAINER.POL", 0},  // a later switch wins
      {{"-2", "-9"}, "TRAINER.POL", 2},  // an ignored switch keeps the earlier value
      {{"plane"}, "plane.POL", 3},       // no dot: ".POL" appended
      {{"plane", "glider"}, "glider.POL", 3},
      {{"HOVER.POL", "-0"}, "HOVER.POL", 0},
      {{"a.b"}, "a.b", 3},                // a dot in the file's name: used unchanged
      {{"../plane"}, "../plane.POL", 3},  // a dot in a folder on the path does not count
      {{"my.models/plane"}, "my.models/plane.POL", 3},
      {{"../my.models/PLANE"}, "../my.models/PLANE.POL", 3},  // dots and slashes before the folder with a dot
      {{"./HOVER.POL"}, "./HOVER.POL", 3},
  };
  for (const ScanCase& c : cases) {
    Parsed p = Parse(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.commandLine.modelFileName, c.model);
    EXPECT_EQ(p.commandLine.joystickMode, c.mode) << c.model;
  }
}

// -h and -V are --help and --version; a lower-case -v stays an ignored switch.
TEST(CommandLine, DashHAsksForHelpAndDashCapitalVForTheVersion) {
  EXPECT_TRUE(Parse({"-h"}).commandLine.help);
  EXPECT_TRUE(Parse({"--help"}).commandLine.help);
  EXPECT_TRUE(Parse({"-V"}).commandLine.version);
  EXPECT_TRUE(Parse({"--version"}).commandLine.version);
  const Parsed other = Parse({"-v", "-H"});
  EXPECT_FALSE(other.commandLine.help || other.commandLine.version);
  EXPECT_EQ(other.commandLine.joystickMode, 3);
}

TEST(CommandLine, ModelNameHoldsAtMost29CharactersWithItsExtension) {
  EXPECT_TRUE(Parse({"ABCDEFGHIJKLMNOPQRSTUVWXY"}).ok);    // 25 + ".POL" = 29
  Parsed tooLong = Parse({"ABCDEFGHIJKLMNOPQRSTUVWXYZ"});  // 26 + ".POL" = 30
  EXPECT_FALSE(tooLong.ok);
  EXPECT_EQ(tooLong.error, "model file name \"ABCDEFGHIJKLMNOPQRSTUVWXYZ.POL\" is longer than 29 characters");
  EXPECT_FALSE(Parse({"ABCDEFGHIJKLMNOPQRSTUVWXYZ012.X"}).ok);  // 31 with a dot of its own
}

TEST(CommandLine, LongOptionsTakeValuesInBothForms) {
  Parsed p = Parse({"--headless", "--data", "world", "--frames=120", "--replay", "r.txt", "--telemetry=t.csv",
                    "--dump-frames", "out", "--fps", "0", "--scale=2", "--record", "rec.txt", "-0"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.commandLine.headless);
  EXPECT_EQ(p.commandLine.dataDir, "world");
  EXPECT_EQ(p.commandLine.frames, 120);
  EXPECT_EQ(p.commandLine.replayFile, "r.txt");
  EXPECT_EQ(OutputPath(p.commandLine, "telemetry"), "t.csv");
  EXPECT_EQ(OutputPath(p.commandLine, "dump-frames"), "out");
  EXPECT_EQ(p.commandLine.fps, 0);
  EXPECT_EQ(p.commandLine.scale, 2);
  EXPECT_EQ(OutputPath(p.commandLine, "record"), "rec.txt");
  EXPECT_EQ(p.commandLine.joystickMode, 0);
}

TEST(CommandLine, UnusableOptionsAreRefusedWithOneLine) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--fly"}, "unknown option --fly (see --help)"},
      {{"--frames"}, "--frames needs a value (see --help)"},
      {{"--frames", "0"}, "--frames needs a whole number of frames from 1 to 2147483647, not \"0\""},
      {{"--frames", "2147483648"}, "--frames needs a whole number of frames from 1 to 2147483647, not \"2147483648\""},
      {{"--frames", "ten\x01"}, "--frames needs a whole number of frames from 1 to 2147483647, not \"ten\\x01\""},
      {{"--record="}, "--record needs a name, not an empty value"},
      {{"--telemetry="}, "--telemetry needs a name, not an empty value"},
      {{"--dump-frames", ""}, "--dump-frames needs a name, not an empty value"},
      {{"--replay="}, "--replay needs a name, not an empty value"},
      {{"--fps", "-1"}, "--fps needs a whole number from 0 to 1000, not \"-1\""},
      {{"--headless=yes"}, "--headless takes no value (see --help)"},
      {{"--fullscreen=on"}, "--fullscreen wants yes or no, not \"on\""},  // a kept switch takes yes or no
      {{"--stick-map", "Joy1X=0,Joy5Y=1"},
       "--stick-map: unknown name 'Joy5Y' (Joy1X, Joy1Y, Joy2X, Joy2Y, Joy1Button1 ...)"},
      // Control bytes in a map are written out, so that none can break the line or colour the terminal.
      {{"--stick-map", "Joy\r2Y=1"},
       "--stick-map: unknown name 'Joy\\x0d2Y' (Joy1X, Joy1Y, Joy2X, Joy2Y, Joy1Button1 ...)"},
      {{"--stick-map", "Joy1X=\x1b[31m"}, "--stick-map: Joy1X wants [DEVICE:][-]AXIS or -, not '\\x1b[31m'"},
      {{"--stick-map", "\n"}, "--stick-map: '\\x0a' is not NAME=SOURCE"},
  };
  for (const auto& [args, message] : cases) {
    Parsed p = Parse(args);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, message);
  }
}

}  // namespace
