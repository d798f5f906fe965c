// A replay is a flight: flown again it gives the same telemetry and the
// same screens, byte for byte.

#include <gtest/gtest.h>

#include "e2e_flight/whole_flight.h"

namespace {

TEST(Determinism, TheWholeFlightFlownTwiceGivesIdenticalTelemetryAndScreens) {
  const FlightRun& first = WholeFlight();
  const FlightRun second = FlyWholeFlight("whole-again");
  ASSERT_TRUE(EndedCleanly(second)) << second.output;
  ASSERT_EQ(second.rows.size(), static_cast<size_t>(kWholeFlightFrames));
  EXPECT_GT(first.telemetryBytes.size(), 10000u);
  EXPECT_TRUE(first.telemetryBytes == second.telemetryBytes);
  ASSERT_EQ(first.dumpBytes.size(), second.dumpBytes.size());
  for (size_t n = 0; n < first.dumpBytes.size(); ++n) {
    ASSERT_FALSE(first.dumpBytes[n].empty()) << n;
    EXPECT_TRUE(first.dumpBytes[n] == second.dumpBytes[n]) << "frame " << n;
  }
}

}  // namespace
