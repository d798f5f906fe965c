// One CSV row of flight values per frame, for replay checks and plots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "flight/flight_records.h"
#include "shell/camera.h"
#include "shell/output_file.h"

struct SceneObject;

struct Telemetry {
  OutputFile output;
};

extern const char* const kTelemetryHeader;

// Telemetry can be made again from the recording, so an earlier telemetry
// file (one that begins with the header) is replaced, as is an empty file;
// any other file of that name is refused, since it may be what cannot be
// made again. A device or pipe of that name is written into.
bool OpenTelemetry(const std::string& fileName, Telemetry& telemetry, std::string& error);
void WriteTelemetryRow(Telemetry& telemetry, int32_t frame, const ControlInputs& controls, const FlightState& flight,
                       const Camera& camera, const SceneObject* aircraft);
void CloseTelemetry(Telemetry& telemetry);
