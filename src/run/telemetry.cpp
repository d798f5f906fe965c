#include "run/telemetry.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "run/run.h"
#include "scene/scene_object.h"

const char* const kTelemetryHeader =
    "frame,aileron,elevator,rudder,throttle,speed,angleOfAttack,rollAngle,autoLevel,resetRequest,"
    "positionX,positionY,positionZ,cameraYaw,cameraPitch,groundDistance,zoom,eyeY,"
    "p0,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11";

namespace {

// Whether replacing the file loses nothing that a run cannot write again.
bool MayReplace(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec) || std::filesystem::file_size(fileName, ec) == 0) return true;
  std::ifstream existing(fileName, std::ios::binary);
  std::string firstLine;
  std::getline(existing, firstLine);
  return firstLine == kTelemetryHeader;
}

void WriteFrameRow(OpenOutput& telemetry, const Run& run, int32_t frame) {
  const Simulation& sim = run.sim;
  WriteTelemetryRow(telemetry, frame, sim.controls, sim.flightState, sim.camera, sim.aircraft);
}

}  // namespace

extern const OutputKind kTelemetryOutput;
const OutputKind kTelemetryOutput = {"telemetry", OpenTelemetry, nullptr, WriteFrameRow, nullptr};

bool OpenTelemetry(OpenOutput& telemetry, std::string& error) {
  const std::string& fileName = telemetry.path;
  if (!MayReplace(fileName)) {
    error = fileName + ": exists and is not a telemetry file; remove it or choose another name";
    return false;
  }
  if (!CreateOutputFile(fileName, "the telemetry file", Existing::kReplace, telemetry.file, error)) return false;
  PrintOutput(telemetry.file, "%s\n", kTelemetryHeader);
  return true;
}

void WriteTelemetryRow(OpenOutput& telemetry, int32_t frame, const ControlInputs& controls, const FlightState& flight,
                       const Camera& camera, const SceneObject* aircraft) {
  if (!telemetry.file.file) return;
  OutputFile& out = telemetry.file;
  PrintOutput(out, "%d,%d,%d,%d,%d,%.17g,%.17g,%d,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d", frame,
              controls.aileron, controls.elevator, controls.rudder, controls.throttle, flight.speed,
              flight.angleOfAttack, flight.rollAngle, flight.autoLevel, flight.resetRequest, flight.positionX,
              flight.positionY, flight.positionZ, camera.CameraYaw, camera.CameraPitch, camera.GroundDistance,
              camera.Zoom, camera.EyePoint[1]);
  for (int i = 0; i < 12; ++i) PrintOutput(out, ",%d", aircraft ? aircraft->Placement[i] : 0);
  WriteOutput(out, "\n");
}
