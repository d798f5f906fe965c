// The flight-model file (".FM"): lines "key = number", any case, read
// afresh for every key; the last matching line wins.
#pragma once

#include <string>

#include "flight/flight_records.h"

// The model file name cut at its first "." with ".FM" appended.
std::string FlightModelFileName(const std::string& modelFileName);

// Stores every successful conversion of a line matching key into destination.
// A file that cannot be opened leaves destination unchanged.
void ReadParameter(const std::string& fileName, const char* key, double& destination);

// The eleven keys in the order Model, Gravity, WingArea, StabArea,
// ElevatorArea, AileronArea, Weight, PitchRate, RollRate, YawRate, FrameTime.
void ReadFlightParameters(const std::string& fileName, FlightParameters& parameters);
