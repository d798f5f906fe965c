/*
 * Writes one CSV row per frame under a fixed header. An existing file is replaced only if it is
 * empty or begins with that header, and its replacement grows as a draft that takes over the name
 * after the first row.
 */
#include "run/telemetry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/platform.h"
#include "run/run.h"
#include "scene/scene_object.h"

const char* const kTelemetryHeader =
    "frame,aileron,elevator,rudder,throttle,speed,angleOfAttack,rollAngle,autoLevel,resetRequest,"
    "positionX,positionY,positionZ,cameraYaw,cameraPitch,groundDistance,zoom,eyeY,"
    "p0,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11";

namespace {

// Whether replacing the file loses nothing that a run cannot write again.
bool MayReplace(const std::string& fileName) {
  // Errors go into ec instead of being thrown. A missing path or a device counts as no regular
  // file and passes; a size that cannot be read is not 0, so the header check decides.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec) || std::filesystem::file_size(fileName, ec) == 0) return true;
  std::ifstream existing(fileName, std::ios::binary);
  std::string firstLine;
  std::getline(existing, firstLine);
  return firstLine == kTelemetryHeader;
}

// The first row is written once start-up has succeeded: the file of an
// earlier run is replaced then, not when a start that may still fail opens
// the output.
void PutDraftInPlace(OpenOutput& telemetry) {
  // Empty when the output was opened under its own name, or once an earlier row has moved the
  // draft.
  if (telemetry.draftPath.empty()) return;
  if (std::rename(telemetry.draftPath.c_str(), telemetry.path.c_str()) != 0) {
    // Saved at once, because std::remove may change errno before the message is built.
    const int failure = errno;
    std::remove(telemetry.draftPath.c_str());
    FatalExit("rcsim: " + telemetry.path + ": cannot write: " + std::strerror(failure) + "\n");
  }
  telemetry.draftPath.clear();
}

void WriteFrameRow(OpenOutput& telemetry, const Run& run, int32_t frame) {
  const Simulation& sim = run.sim;
  // The row goes first, so the file that appears under the final name already holds the header and
  // a row. The open stream follows its file through the rename, and later rows go on into it.
  WriteTelemetryRow(telemetry, frame, sim.controls, sim.flightState, sim.camera, sim.aircraft);
  PutDraftInPlace(telemetry);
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
  std::error_code ec;
  // An empty regular file also takes the draft route; a new name or a device is opened directly.
  const bool replacesAFile = std::filesystem::is_regular_file(fileName, ec);
  const bool opened =
      replacesAFile ? CreateDraftOutputFile(fileName, "the telemetry file", telemetry.draftPath, telemetry.file, error)
                    : CreateOutputFile(fileName, "the telemetry file", Existing::kReplace, telemetry.file, error);
  if (!opened) return false;
  // Each row reaches the file in one write, so that a run ended anywhere
  // leaves whole rows.
  std::setvbuf(telemetry.file.file, nullptr, _IOLBF, 0);
  PrintOutput(telemetry.file, "%s\n", kTelemetryHeader);
  return true;
}

void WriteTelemetryRow(OpenOutput& telemetry, int32_t frame, const ControlInputs& controls, const FlightState& flight,
                       const Camera& camera, const SceneObject* aircraft) {
  if (!telemetry.file.file) return;
  char row[1024];
  // 17 significant digits let each double be read back to exactly the same value.
  int length = std::snprintf(
      row, sizeof row, "%d,%d,%d,%d,%d,%.17g,%.17g,%d,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d", frame,
      controls.aileron, controls.elevator, controls.rudder, controls.throttle, flight.speed, flight.angleOfAttack,
      flight.rollAngle, flight.autoLevel, flight.resetRequest, flight.positionX, flight.positionY, flight.positionZ,
      camera.CameraYaw, camera.CameraPitch, camera.GroundDistance, camera.Zoom, camera.EyePoint[1]);
  for (int i = 0; i < 12; ++i) {
    // Without an aircraft the 12 placement columns are written as 0, so each row keeps the
    // header's 30 columns.
    length += std::snprintf(row + length, sizeof row - static_cast<size_t>(length), ",%d",
                            aircraft ? aircraft->Placement[i] : 0);
  }
  // Takes the place of the terminating zero, which the write by length does not need.
  row[length++] = '\n';
  WriteOutputBytes(telemetry.file, row, static_cast<size_t>(length));
}
