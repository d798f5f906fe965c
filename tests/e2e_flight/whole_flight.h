// The whole flight of the fixtures (whole_flight.rpl): take-off, climb,
// turns, zoom, a dive into the ground and the reset, and an 'i' reset in
// flight. Flown once per test program and shared by its tests.
#pragma once

#include "e2e_flight/flight_run.h"

constexpr int kWholeFlightFrames = 160;
constexpr int kResetKeyFrame = 140;       // the replay's 'i'
constexpr int32_t kStartZ = 200 * 65536;  // FLYER stands at (0, 0, 200)

const FlightRun& WholeFlight();
FlightRun FlyWholeFlight(const std::string& runName);
