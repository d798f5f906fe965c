// Flight steps simple enough to work out by hand, flown by the real program.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "e2e_flight/pilot_rules.h"
#include "e2e_flight/whole_flight.h"

namespace {

TEST(FlightPhysics, AtRestNothingMovesAndTheRudderTurnsFiveDegreesAFrame) {
  constexpr int kFrames = 22;
  const FlightRun run = Fly("rest-and-rudder", "FLYER", "2 120\n", kFrames, false);  // x in frame 2: rudder 50
  ASSERT_TRUE(EndedCleanly(run)) << run.output;
  ASSERT_EQ(run.rows.size(), static_cast<size_t>(kFrames));

  // Released on the ground with no speed and no throttle: no lift, no drag,
  // the weight held by the ground. The placement stays exactly as loaded.
  for (int n : {0, 1}) {
    const int32_t loaded[12] = {65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536, kStartZ};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(run.rows[n].p[i], loaded[i]) << n << " element " << i;
    EXPECT_EQ(run.rows[n].speed, 0.0);
    EXPECT_EQ(run.rows[n].positionY, 0.0);
  }

  // Then rudder 50 every frame: 50 tenths of a degree about the vertical,
  // nothing else, since at rest there is no pitch or roll increment.
  for (int n = 2; n < kFrames; ++n) {
    const TelemetryRow& row = run.rows[n];
    const int turns = n - 1;
    const double angle = 5.0 * turns * std::numbers::pi / 180.0;
    // Each turn rotates with a cosine and sine table entry (each within half
    // a step of the true value: at most 0.71 steps on a unit column) and two
    // rounded products per element (half a step each), so every element
    // gains less than 2 steps of error per turn; a rotation does not grow
    // the error it carries. After k turns the elements lie within 2k steps.
    const double tolerance = 2.0 * turns;
    EXPECT_NEAR(row.p[0], 65536 * std::cos(angle), tolerance) << n;
    EXPECT_NEAR(row.p[2], 65536 * std::sin(angle), tolerance) << n;
    EXPECT_NEAR(row.p[8], -65536 * std::sin(angle), tolerance) << n;
    EXPECT_NEAR(row.p[10], 65536 * std::cos(angle), tolerance) << n;
    // The vertical axis is untouched, and the aircraft turns on the spot.
    for (int i : {1, 4, 6, 9}) EXPECT_EQ(row.p[i], 0) << n << " element " << i;
    EXPECT_EQ(row.p[5], 65536) << n;
    EXPECT_EQ(row.p[3], 0) << n;
    EXPECT_EQ(row.p[7], 0) << n;
    EXPECT_EQ(row.p[11], kStartZ) << n;
    EXPECT_EQ(row.speed, 0.0) << n;
  }
}

TEST(FlightPhysics, LiftModelThrustsALevelAircraftStraightUp) {
  // The hovering model thrusts along the aircraft's own y axis: from rest, level, with
  // throttle 20 from the first frame, the only forces are thrust and weight.
  const FlightRun run = Fly("lift", "LIFTER", "0 100 100 100 100\n", 1, false);
  ASSERT_TRUE(EndedCleanly(run)) << run.output;
  ASSERT_EQ(run.rows.size(), 1u);
  const TelemetryRow& row = run.rows[0];
  ASSERT_EQ(row.throttle, 20);

  const int32_t force = ToFixed(20.0) + ToFixed(-(0.25 * 9.81));  // thrust and weight
  const int32_t climb = FixedQuotient(force, ToFixed(2.5));       // the frame's displacement
  EXPECT_EQ(climb, 459997);                                       // (20 - 2.4525) / 2.5 = 7.019, to the step below
  const int32_t loaded[12] = {65536, 0, 0, 0, 0, 65536, 0, climb, 0, 0, 65536, kStartZ};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(row.p[i], loaded[i]) << "element " << i;
  EXPECT_EQ(row.positionY, climb / 65536.0);
  EXPECT_EQ(row.speed, std::abs(FixedProduct(climb, ToFixed(0.1)) / 65536.0));
}

}  // namespace
