// The same flight twice is the same flight: identical frame dumps and
// telemetry, byte for byte, and a recorded flight replays to the telemetry
// it was recorded with (keys, and sticks through the calibration screens),
// ending where it was recorded by the Esc that --frames stood for.
// That the release and the sanitizer builds agree is long_runs/determinism.sh's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

namespace fs = std::filesystem;

TEST(Determinism, TheSameReplayTwiceGivesIdenticalDumpsAndTelemetry) {
  const std::string dir = WriteFixtureWorld("twice");
  WriteSoakReplay(7, 300, dir + "/soak.rpl");
  for (const char* run : {"a", "b"}) {
    RunSimulator("--headless -0 --data " + BundledWorld() + " --frames 300 --replay " + dir + "/soak.rpl --telemetry " +
                 dir + "/" + run + ".csv --dump-frames " + dir + "/" + run);
  }
  const std::string telemetry = ReadFile(dir + "/a.csv");
  EXPECT_EQ(std::count(telemetry.begin(), telemetry.end(), '\n'), 301);
  EXPECT_EQ(telemetry, ReadFile(dir + "/b.csv"));
  int dumps = 0;
  for (const fs::directory_entry& dump : fs::directory_iterator(dir + "/a")) {
    ++dumps;
    const std::string name = dump.path().filename().string();
    EXPECT_EQ(ReadFile(dump.path().string()), ReadFile(dir + "/b/" + name)) << name;
  }
  EXPECT_EQ(dumps, 300);
}

TEST(Determinism, ARecordedFlightReplaysToTheSameTelemetry) {
  struct Flight {
    const char* what;
    const char* sticks;  // "-0" for the keyboard alone
    int frames;
    std::string replay;
  };
  const std::string dir = WriteFixtureWorld("recorded");
  WriteSoakReplay(3, 3000, dir + "/soak.rpl");
  const Flight flights[] = {
      {"keys", "-0", 3000, dir + "/soak.rpl"},
      {"sticks", "", 200, std::string(RCSIM_FIXTURES) + "/web/stick_flight.rpl"},
  };
  for (const Flight& f : flights) {
    const std::string base = dir + "/" + f.what;
    const std::string flight = "--headless --data " + BundledWorld() + " " + f.sticks;
    RunSimulator(flight + " --frames " + std::to_string(f.frames) + " --replay " + f.replay + " --record " + base +
                 ".rpl --telemetry " + base + "-flown.csv");
    // No --frames: a headless run without an Esc in its replay is refused.
    RunSimulator(flight + " --replay " + base + ".rpl --telemetry " + base + "-replayed.csv");
    const std::string flown = ReadFile(base + "-flown.csv");
    EXPECT_GT(flown.size(), 1000u) << f.what;
    EXPECT_EQ(flown, ReadFile(base + "-replayed.csv")) << f.what;
  }
}

}  // namespace
