/*
 * The first WholeFlight call flies the replay; later calls return that same run.
 */
#include "e2e_flight/whole_flight.h"

FlightRun FlyWholeFlight(const std::string& runName) {
  return Fly(runName, "FLYER", FixtureReplay("whole_flight.rpl"), kWholeFlightFrames, true);
}

const FlightRun& WholeFlight() {
  static const FlightRun run = FlyWholeFlight("whole");
  return run;
}
