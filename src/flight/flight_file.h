// The flight-model file (".FM"): lines "key = number", any case; every line
// is examined for every key and the last matching line wins.
#pragma once

#include <cstddef>
#include <string>

#include "flight/flight_records.h"

// A flight-model file is a dozen lines; anything much larger is not one.
constexpr size_t kMaxFlightFileBytes = 65536;

// The model file name with its file name (not a folder on its path) cut at
// the first "." and ".FM" appended: TRAINER.POL gives TRAINER.FM.
std::string FlightModelFileName(const std::string& modelFileName);

// Stores every successful conversion of a line of text matching key into
// destination. Lines end as in every text data file (platform/text_line.h)
// and are examined 79 characters at a time.
void ReadParameterFromText(const std::string& text, const char* key, double& destination);

enum class FlightFileRead { kRead, kMissing, kRefused };

// Reads the file once and the eleven keys from it in the order Model,
// Gravity, WingArea, StabArea, ElevatorArea, AileronArea, Weight, PitchRate,
// RollRate, YawRate, FrameTime. A missing file leaves every value as it
// was; one that is there but cannot serve (not a regular file, larger than
// the bound, unreadable) is kRefused with the reason in problem.
FlightFileRead ReadFlightParameters(const std::string& fileName, FlightParameters& parameters, std::string& problem);
