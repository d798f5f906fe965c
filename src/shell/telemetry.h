// One CSV row of flight values per frame, for replay checks and plots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "flight/flight_records.h"
#include "shell/camera.h"

struct SceneObject;

struct Telemetry {
  FILE* file = nullptr;
};

extern const char* const kTelemetryHeader;

bool OpenTelemetry(const std::string& fileName, Telemetry& telemetry, std::string& error);
void WriteTelemetryRow(Telemetry& telemetry, int32_t frame, const ControlInputs& controls, const FlightState& flight,
                       const Camera& camera, const SceneObject* aircraft);
void CloseTelemetry(Telemetry& telemetry);
