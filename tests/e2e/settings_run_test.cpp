// The settings file as the program uses it: saved by one run, in force in
// the next, beaten by the command line, and never read by a headless run
// unless it is named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixture_world.h"

namespace {

// The line of a --settings report that shows the setting name.
std::string ReportLine(const std::string& report, const std::string& name) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    // Position 0 lets the match succeed only at the start of the line, and the " = " keeps a
    // longer name that begins the same way from being taken for this one.
    if (line.rfind(name + " = ", 0) == 0) return line;
  }
  // No setting line looks like this text, so the caller's comparison fails and its message shows
  // the whole report.
  return "(no line for " + name + " in:\n" + report + ")";
}

// The settings in force and their origin, the padding between them aside.
std::string InForce(const std::string& report, const std::string& name) {
  std::string line = ReportLine(report, name);
  const size_t hash = line.find(" # ");
  if (hash == std::string::npos) return line;
  // The search runs backwards from the blank before the hash mark. In "fps = 50   # default" that
  // blank is at 10 and the last character of the value at 7, so valueEnd is 8 and the result is
  // "fps = 50 # default".
  const size_t valueEnd = line.find_last_not_of(' ', hash) + 1;
  return line.substr(0, valueEnd) + " # " + line.substr(hash + 3);
}

// The environment of the runs: HOME and XDG_CONFIG_HOME as a test sets them.
class SettingsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ =
        WriteFixtureWorld(std::string("settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Both values are kept before either is changed, because the environment belongs to the whole
    // test process and later tests would inherit the change.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    // With HOME inside the test's own world, a run that looks there finds only what the test
    // wrote. XDG_CONFIG_HOME has to be unset as well, since a value in it would send the run to
    // another folder.
    setenv("HOME", (world_ + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  // GoogleTest calls this after a failed assertion too, so the environment is put back whichever
  // way the test ends.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::filesystem::remove_all(world_);
  }
  std::string HomeSettings() const { return world_ + "/home/.config/rcsim/rcsim.conf"; }
  void WriteHomeSettings(const std::string& text) const {
    std::filesystem::create_directories(world_ + "/home/.config/rcsim");
    WriteText(HomeSettings(), text);
  }

  std::string world_;

 private:
  // An empty optional marks a variable that was not set at all, which TearDown must unset rather
  // than set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SettingsRun, ASavedSettingAppliesNextTimeAndTheCommandLineBeatsIt) {
  const std::string file = world_ + "/my.conf";
  WriteText(file, "# my radio\nunheard-of = 7\n");
  const RunResult save = RunSimulator("--settings-file " + file + " --save-settings --stick-map Joy2Y=-2 --fps 50 " +
                                      "--data " + world_ + " --headless -0 --frames 1");
  EXPECT_EQ(save.output, "Settings saved in " + file + "\n");
  // The new settings follow the old text in the order of the command line. --headless, -0 and
  // --frames were given too but leave no line.
  EXPECT_EQ(ReadFile(file), "# my radio\nunheard-of = 7\nstick-map = Joy2Y=-2\nfps = 50\ndata = " + world_ + "\n");

  const RunResult next = RunSimulator("--settings-file " + file + " --settings");
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(next.output.rfind("Settings file: " + file + "\n", 0), 0u) << next.output;
  EXPECT_EQ(InForce(next.output, "stick-map"), "stick-map = Joy2Y=-2 # " + file + ":3");
  EXPECT_EQ(InForce(next.output, "fps"), "fps = 50 # " + file + ":4");
  EXPECT_EQ(InForce(next.output, "scale"), "scale = 3 # default");
  EXPECT_NE(next.output.find(file + ":2: \"unheard-of\" is no setting; left as it is"), std::string::npos)
      << next.output;

  // The two options also cover both spellings, a value after a blank and a value after an equals
  // sign. The map from the command line replaces the saved one whole: the Joy2Y entry is gone, not
  // merged with Joy1X.
  const RunResult beaten = RunSimulator("--settings-file " + file + " --settings --stick-map Joy1X=- --fps=20");
  EXPECT_EQ(InForce(beaten.output, "stick-map"), "stick-map = Joy1X=- # command line");
  EXPECT_EQ(InForce(beaten.output, "fps"), "fps = 20 # command line");

  // Asked for together, the report comes after the save and agrees with it.
  const std::string fresh = world_ + "/fresh.conf";
  const RunResult both = RunSimulator("--settings-file " + fresh + " --save-settings --settings --fps 40");
  EXPECT_EQ(both.output.rfind("Settings saved in " + fresh + "\nSettings file: " + fresh + "\n", 0), 0u) << both.output;

  // The saved data folder flies from anywhere: no --data, and the current folder holds no world.
  const RunResult flight =
      RunSimulator("--settings-file " + file + " --headless -0 --frames 2 --telemetry " + world_ + "/t.csv");
  EXPECT_EQ(flight.output, "") << flight.output;
  EXPECT_TRUE(std::filesystem::exists(world_ + "/t.csv"));
}

TEST_F(SettingsRun, ABadLineStopsTheRunWithFileAndLine) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // Each line goes wrong in a different way: a bad number, a bad yes or no, a bad name inside a
  // value, an option that cannot be saved, and a line without an equals sign.
  const Case cases[] = {
      {"fps = fast", "--fps needs a whole number from 0 to 1000, not \"fast\""},
      {"fullscreen = maybe", "--fullscreen wants yes or no, not \"maybe\""},
      {"stick-map = Joy3X=1", "--stick-map: unknown name 'Joy3X' (Joy1X, Joy1Y, Joy2X, Joy2Y, Joy1Button1 ...)"},
      {"frames = 3", "frames is an option of the command line only, not a setting"},
      {"scale 2", "expected name = value"},
  };
  const std::string file = world_ + "/bad.conf";
  for (const Case& c : cases) {
    // Every case uses the same telemetry path, so a file left by an earlier one would make the
    // check at the end of the loop fail for the wrong case.
    std::filesystem::remove(world_ + "/t.csv");
    WriteText(file, std::string("# first\n") + "scale = 2\n" + c.line + "\n");
    const RunResult run = RunSimulator("--settings-file " + file + " --headless -0 --frames 1 --data " + world_ +
                                       " --telemetry " + world_ + "/t.csv");
    // A flight that ends normally has status 1 as well, so it is the message and the absent
    // telemetry that tell a refusal apart.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "rcsim: " + file + ":3: " + c.problem + "\n");
    EXPECT_FALSE(std::filesystem::exists(world_ + "/t.csv")) << "no flight on a half-read file";
  }
}

TEST_F(SettingsRun, OnlyARunWithAWindowReadsTheFileInTheHomeFolder) {
  // The bad value works as a probe: a run that reads this file has to stop with the refusal, so a
  // run without it did not read the file.
  WriteHomeSettings("fps = fast\n");
  const RunResult headless = RunSimulator("--headless -0 --frames 1 --data " + world_);
  EXPECT_EQ(headless.output, "");

  const std::string refusal =
      "rcsim: " + HomeSettings() + ":1: --fps needs a whole number from 0 to 1000, not \"fast\"\n";
  EXPECT_EQ(RunSimulator("--settings").output, refusal);
  setenv("XDG_CONFIG_HOME", (world_ + "/xdg").c_str(), 1);  // another folder, and no file in it
  // The default shows that the file under HOME is not tried as a second choice when
  // XDG_CONFIG_HOME names a folder without one.
  EXPECT_EQ(InForce(RunSimulator("--settings").output, "fps"), "fps = 30 # default");
  unsetenv("XDG_CONFIG_HOME");

  // XDG_CONFIG_HOME is unset again, so the bad file is back in reach and only --no-settings keeps
  // it out.
  const RunResult ignored = RunSimulator("--settings --no-settings");
  EXPECT_EQ(ignored.output.rfind("Settings file: none (--no-settings)\n", 0), 0u) << ignored.output;
  EXPECT_EQ(InForce(ignored.output, "fps"), "fps = 30 # default");
}

}  // namespace
