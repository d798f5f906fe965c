// A replay is a flight: flown again it gives the same telemetry and the
// same screens, byte for byte.

#include <gtest/gtest.h>

#include "e2e_flight/whole_flight.h"

namespace {

TEST(Determinism, TheWholeFlightFlownTwiceGivesIdenticalTelemetryAndScreens) {
  const FlightRun& first = WholeFlight();
  const FlightRun second = FlyWholeFlight("whole-again");
  ASSERT_EQ(second.rows.size(), static_cast<size_t>(kWholeFlightFrames)) << second.output;
  const std::string telemetry = FileBytes(first.telemetryFile);
  EXPECT_GT(telemetry.size(), 10000u);
  EXPECT_TRUE(telemetry == FileBytes(second.telemetryFile));
  for (int n = 0; n < kWholeFlightFrames; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", n);
    const std::string screen = FileBytes(first.dumpDir + name);
    ASSERT_FALSE(screen.empty()) << name;
    EXPECT_TRUE(screen == FileBytes(second.dumpDir + name)) << name;
  }
}

}  // namespace
