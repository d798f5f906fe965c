/*
 * These tests check how flight parameters are read from small text files and how the name of such
 * a file is worked out. The parameterised suite hands a text straight to ReadParameterFromText and
 * looks at one value; the fixture tests put a file or another kind of directory entry into a
 * scratch folder and run ReadFlightParameters on its path. Both follow one rule: a value that
 * cannot be read leaves the number already held in place. Missing and refused files have separate
 * results, and the parameters keep their defaults in both cases.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "flight/flight_file.h"
#include "support/scratch_folder.h"

namespace {

// Each test writes its own small .FM file into a fresh temporary folder.
class FlightFileTest : public testing::Test {
 protected:
  // The name is fixed, so a second call within one test goes to the same path, not to a second
  // file.
  std::string Write(const std::string& text) {
    const std::string name = scratch_ / "PLANE.FM";
    WriteFile(name, text);
    return name;
  }

  // Must stay declared before folder_, which is bound to this object's path: members are
  // initialised in the order of their declaration.
  ScratchFolder scratch_{"rcsim-fm"};
  const std::filesystem::path& folder_ = scratch_.path();
  std::string problem_;
};

struct LineCase {
  const char* description;
  std::string text;
  // An expected 30 therefore means that no line of the text was accepted.
  double expected;  // WingArea afterwards, starting from the default 30
};

class WingAreaLineTest : public FlightFileTest, public testing::WithParamInterface<LineCase> {};

// The comparison is exact, so the text must be turned into the same double that the compiler makes
// of the literal: -1.5E-1 has to equal -0.15 to the last bit.
TEST_P(WingAreaLineTest, SetsOrLeavesTheValue) {
  double wingArea = 30.0;
  ReadParameterFromText(GetParam().text, "WingArea", wingArea);
  EXPECT_EQ(wingArea, GetParam().expected) << GetParam().description;
}

// Exactly one full piece of filler, so whatever is appended starts at the beginning of the second
// piece.
const std::string k79(79, '#');

// The last four rows count characters. With 78 fillers the first piece ends in the W of the key,
// the second starts with "ingArea", and neither matches. "WingArea =" is 10 characters long: 68
// blanks make 78, so the 2 is the 79th character and the 5 falls into the next piece, giving 2.
// With 69 blanks the first piece is full before any digit, and the value stays 30. The hexadecimal
// rows must give 30 and not 0, so the leading zero of 0x10 may not be taken as a number by itself.
INSTANTIATE_TEST_SUITE_P(
    Lines, WingAreaLineTest,
    testing::Values(
        LineCase{"plain", "WingArea = 25\n", 25.0}, LineCase{"no blanks, exponent", "wingarea=2.5e1\n", 25.0},
        LineCase{"capitals and wide blanks", "WINGAREA   =   25\n", 25.0},
        LineCase{"tabs, signed exponent, words after", "WingArea\t=\t-1.5E-1 square feet\n", -0.15},
        LineCase{"leading point", "WingArea = .5\n", 0.5},
        LineCase{"trailing point, plus sign", "WingArea = +5.\n", 5.0},
        LineCase{"incomplete exponent ends the number", "WingArea = 2.5e\n", 2.5},
        LineCase{"carriage return", "WingArea = 25\r\n", 25.0},
        LineCase{"carriage returns alone end lines", "Model = 1\rWingArea = 25\r", 25.0},
        LineCase{"a carriage return and line feed are one line end", "Model = 1\r\nWingArea = 25\r\n", 25.0},
        LineCase{"in a file of line feeds a carriage return is part of the line", "Model = 1\nX\rWingArea = 25\n",
                 30.0},
        LineCase{"no final newline", "WingArea = 25", 25.0}, LineCase{"blank before the key", " WingArea = 25\n", 30.0},
        LineCase{"colon for equals", "WingArea : 25\n", 30.0}, LineCase{"name runs on", "WingAreas = 25\n", 30.0},
        LineCase{"blank inside the name", "Wing Area = 25\n", 30.0},
        LineCase{"word for number", "WingArea = big\n", 30.0}, LineCase{"lone point", "WingArea = .\n", 30.0},
        LineCase{"hexadecimal", "WingArea = 0x10\n", 30.0}, LineCase{"signed hexadecimal", "WingArea = -0x1p4\n", 30.0},
        LineCase{"infinity", "WingArea = inf\n", 30.0}, LineCase{"not a number", "WingArea = nan\n", 30.0},
        LineCase{"number on the next line", "WingArea =\n25\n", 30.0},
        LineCase{"last line wins", "WingArea = 20\nnoise\nwingarea = 21\n", 21.0},
        LineCase{"a bad later line keeps the earlier value", "WingArea = 20\nWingArea = oops\n", 20.0},
        LineCase{"empty file", "", 30.0},
        // Lines are taken 79 characters at a time.
        LineCase{"key opens the second piece", k79 + "WingArea = 25\n", 25.0},
        LineCase{"key one character into the line", k79.substr(1) + "WingArea = 25\n", 30.0},
        LineCase{"number cut after its first digit", "WingArea =" + std::string(68, ' ') + "25\n", 2.0},
        LineCase{"number pushed into the next piece", "WingArea =" + std::string(69, ' ') + "25\n", 30.0}),
    [](const testing::TestParamInfo<LineCase>& test) {
      // GoogleTest accepts only letters, digits and underscores here and needs each name to be
      // unique, so two descriptions may not differ in punctuation alone: "leading point" becomes
      // leading_point.
      std::string name;
      for (const char* c = test.param.description; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(FlightFileTest, MissingFileKeepsDefaults) {
  FlightParameters parameters;
  std::string problem;
  EXPECT_EQ(ReadFlightParameters((folder_ / "NOSUCH.FM").string(), parameters, problem), FlightFileRead::kMissing);
  const FlightParameters defaults;
  EXPECT_EQ(parameters.WingArea, defaults.WingArea);
  EXPECT_EQ(parameters.Model, 0.0);
  EXPECT_EQ(parameters.FrameTime, 0.3);
}

// All eleven values are distinct, so a key stored in the wrong field shows up as a mismatch.
TEST_F(FlightFileTest, AllElevenKeysInAnyOrderAndCase) {
  FlightParameters parameters;
  ReadFlightParameters(Write("frametime = 0.1\n"
                             "YAWRATE=8\n"
                             "RollRate = 7\n"
                             "pitchrate = 6\n"
                             "Weight = 5\n"
                             "AileronArea = 4\n"
                             "ElevatorArea = 3.5\n"
                             "StabArea = 3.25\n"
                             "WingArea = 2\n"
                             "Gravity = 1.5\n"
                             "Model = 1\n"),
                       parameters, problem_);
  EXPECT_EQ(parameters.Model, 1.0);
  EXPECT_EQ(parameters.Gravity, 1.5);
  EXPECT_EQ(parameters.WingArea, 2.0);
  EXPECT_EQ(parameters.StabArea, 3.25);
  EXPECT_EQ(parameters.ElevatorArea, 3.5);
  EXPECT_EQ(parameters.AileronArea, 4.0);
  EXPECT_EQ(parameters.Weight, 5.0);
  EXPECT_EQ(parameters.PitchRate, 6.0);
  EXPECT_EQ(parameters.RollRate, 7.0);
  EXPECT_EQ(parameters.YawRate, 8.0);
  EXPECT_EQ(parameters.FrameTime, 0.1);
}

// FrameTime is set twice and the later 0.5 wins, whatever the case of its key. The opening
// sentence is skipped as noise, and "heavy" is no number, so Weight keeps 24.525.
TEST_F(FlightFileTest, UnsetKeysKeepDefaults) {
  FlightParameters parameters;
  ReadFlightParameters(Write("A trainer for the club field\n"
                             "FrameTime = 0.2\n"
                             "Weight = heavy\n"
                             "frametime = 0.5\n"
                             "Model = 0.0\n"),
                       parameters, problem_);
  EXPECT_EQ(parameters.FrameTime, 0.5);
  EXPECT_EQ(parameters.Weight, 24.525);
  EXPECT_EQ(parameters.Model, 0.0);
  EXPECT_EQ(parameters.Gravity, 9.81);
  EXPECT_EQ(parameters.YawRate, 2.0);
}

// Files that are there but cannot be flight-model files are refused, never
// waited on or read without end; the parameters stay as they were.
TEST_F(FlightFileTest, RefusesWhatIsNoRegularFileOfBoundedSize) {
  // Opening a FIFO for reading normally blocks until a writer turns up, and this one has none, so
  // a reader that opened it that way would hang the test.
  const std::string fifo = (folder_ / "FIFO.FM").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string endless = (folder_ / "ENDLESS.FM").string();
  // The link itself is small; the refusal has to come from its target, a device that delivers zero
  // bytes without end.
  std::filesystem::create_symlink("/dev/zero", endless);
  // The first line is 13 bytes long, which puts the file 13 bytes over the limit. That line is a
  // valid setting, so the later check for 30 also proves that nothing from a refused file is
  // applied.
  const std::string large = Write("WingArea = 5\n" + std::string(kMaxFlightFileBytes, '#'));
  const std::pair<std::string, std::string> cases[] = {
      {fifo, "not a regular file"},
      {endless, "not a regular file"},
      {folder_.string(), "not a regular file"},
      {large, "larger than 65536 bytes"},
  };
  for (const auto& [file, expected] : cases) {
    FlightParameters parameters;
    std::string problem;
    EXPECT_EQ(ReadFlightParameters(file, parameters, problem), FlightFileRead::kRefused) << file;
    EXPECT_EQ(problem, expected) << file;
    EXPECT_EQ(parameters.WingArea, 30.0) << file;
  }
}

// Dots in the folder part do not count: ../my.models/TRAINER keeps its folder and gains .FM, while
// old.v2.pol is cut back to old.
TEST(FlightModelFileNameTest, TheFileNameIsCutAtItsFirstDot) {
  EXPECT_EQ(FlightModelFileName("TRAINER.POL"), "TRAINER.FM");
  EXPECT_EQ(FlightModelFileName("glider"), "glider.FM");
  EXPECT_EQ(FlightModelFileName("old.v2.pol"), "old.FM");
  EXPECT_EQ(FlightModelFileName("../models/stunt.pol"), "../models/stunt.FM");
  EXPECT_EQ(FlightModelFileName("./TRAINER.POL"), "./TRAINER.FM");
  EXPECT_EQ(FlightModelFileName("../my.models/TRAINER"), "../my.models/TRAINER.FM");
}

}  // namespace
