// A short soak: the bundled world flown by the seeded random replay that
// leans on every key (long_runs/soak.sh flies it a million frames). The run must
// say nothing but its frame-rate line, and its telemetry shows that the
// replay really drove everything round: the 16-bit channels, the lens, the
// eye and the aircraft's placement past the ends of their ranges, and crashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

// Frames in which a value jumped from near one end of its range to near the other.
int Wraps(const std::vector<double>& values, double nearEnd) {
  int wraps = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    if (std::abs(values[i] - values[i - 1]) > nearEnd && values[i] * values[i - 1] < 0) ++wraps;
  }
  return wraps;
}

struct SoakFlight {
  const char* model;
  int frames;
};

void PrintTo(const SoakFlight& flight, std::ostream* os) { *os << flight.model << ", " << flight.frames << " frames"; }

class SoakTest : public testing::TestWithParam<SoakFlight> {};

TEST_P(SoakTest, EveryCommandDrivenRoundItsRangeWithoutAReport) {
  const SoakFlight flight = GetParam();
  const std::string dir = WriteFixtureWorld(std::string("soak-") + flight.model);
  WriteSoakReplay(1, flight.frames, dir + "/soak.rpl");
  const RunResult run =
      RunSimulator(std::string(flight.model) + " --headless -0 --data " + BundledWorld() + " --frames " +
                   std::to_string(flight.frames) + " --replay " + dir + "/soak.rpl --telemetry " + dir + "/t.csv");
  EXPECT_EQ(run.status, 1);
  // Nothing but the frame-rate report (none at all for a run under a second).
  const std::string report = "\nFrames per second : ";
  EXPECT_TRUE(run.output.empty() || (run.output.starts_with(report) && run.output.ends_with("\n") &&
                                     run.output.find('\n', report.size()) == run.output.size() - 1))
      << run.output;

  TelemetryColumns t = ReadTelemetry(dir + "/t.csv");
  ASSERT_EQ(t["frame"].size(), static_cast<size_t>(flight.frames));
  for (const char* channel : {"aileron", "elevator", "rudder", "throttle"}) {
    EXPECT_GT(Wraps(t[channel], 32768.0), 0) << channel << " never wrapped round 16 bits";
  }
  EXPECT_EQ(*std::min_element(t["zoom"].begin(), t["zoom"].end()), -5.0);
  EXPECT_EQ(*std::max_element(t["zoom"].begin(), t["zoom"].end()), -1.0);
  EXPECT_GT(Wraps(t["eyeY"], 4294967296.0 * 0.75), 0) << "the eye never went round the Fixed range";
  EXPECT_GT(Wraps(t["p3"], 4294967296.0 * 0.75) + Wraps(t["p11"], 4294967296.0 * 0.75), 0)
      << "the aircraft never flew out of the Fixed range";
}

INSTANTIATE_TEST_SUITE_P(Aircraft, SoakTest, testing::Values(SoakFlight{"TRAINER", 20000}, SoakFlight{"HOVER", 10000}),
                         [](const testing::TestParamInfo<SoakFlight>& test) { return std::string(test.param.model); });

TEST(Soak, TheAeroplaneCrashesAndComesBack) {
  const std::string dir = WriteFixtureWorld("soak-crashes");
  WriteSoakReplay(1, 5000, dir + "/soak.rpl");
  RunSimulator("--headless -0 --data " + BundledWorld() + " --frames 5000 --replay " + dir + "/soak.rpl --telemetry " +
               dir + "/t.csv");
  const std::vector<double> requests = ReadTelemetry(dir + "/t.csv")["resetRequest"];
  // A request still standing after the update is a crash's (the i key's is taken up at once).
  EXPECT_GT(std::count(requests.begin(), requests.end(), 1.0), 0);
}

// Full power straight up: the height leaves the Fixed range within a few
// frames, wraps below the ground and is put back on it, again and again.
TEST(Soak, AClimbOutOfTheFixedRangeLandsBackOnTheGround) {
  const std::string dir = WriteFixtureWorld("soak-climb");
  std::string keys = "0";
  for (int i = 0; i < 3000; ++i) keys += " 100";  // throttle 15000
  WriteText(dir + "/climb.rpl", keys + "\n");
  const RunResult run = RunSimulator("HOVER --headless -0 --data " + BundledWorld() + " --frames 40 --replay " + dir +
                                     "/climb.rpl --telemetry " + dir + "/t.csv");
  EXPECT_EQ(run.output, "");
  const std::vector<double> height = ReadTelemetry(dir + "/t.csv")["p7"];
  int comebacks = 0;
  for (size_t i = 1; i < height.size(); ++i) comebacks += height[i - 1] > 1073741824.0 && height[i] == 0.0;
  EXPECT_GT(comebacks, 1);
}

}  // namespace
