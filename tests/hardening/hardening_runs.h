// What the hardening tests share: files read whole, the soak's random
// replay, and the telemetry of a run as columns of numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// The bundled world of the source tree.
std::string BundledWorld();

// Writes the seeded random replay of long_runs/soak_replay.py to path.
void WriteSoakReplay(int seed, int frames, const std::string& path);

// A telemetry file: its columns by header name, one value per frame.
using TelemetryColumns = std::map<std::string, std::vector<double>>;
TelemetryColumns ReadTelemetry(const std::string& path);
