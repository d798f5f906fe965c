// One CSV row of flight values per frame, for replay checks and plots. An
// output of the run (outputs.h): kTelemetryOutput.
#pragma once

#include <cstdint>
#include <string>

#include "flight/flight_records.h"
#include "run/outputs.h"
#include "sim/camera.h"

struct SceneObject;

extern const char* const kTelemetryHeader;

// Telemetry can be made again from the recording, so an earlier telemetry
// file (one that begins with the header) is replaced, as is an empty file;
// any other file of that name is refused, since it may be what cannot be
// made again. A device or pipe of that name is written into.
bool OpenTelemetry(OpenOutput& telemetry, std::string& error);
void WriteTelemetryRow(OpenOutput& telemetry, int32_t frame, const ControlInputs& controls, const FlightState& flight,
                       const Camera& camera, const SceneObject* aircraft);
