/*
 * Writes one CSV line per frame beneath a fixed header. Opening prints the header, and rows are
 * silently skipped while no file is open, so callers need not check whether telemetry was asked
 * for.
 */
#include "shell/telemetry.h"

#include <cerrno>
#include <cstring>

#include "scene/scene_object.h"

// Names must stay in the order WriteTelemetryRow prints: 18 values, then the 12 placement entries,
// 30 columns in all.
const char* const kTelemetryHeader =
    "frame,aileron,elevator,rudder,throttle,speed,angleOfAttack,rollAngle,autoLevel,resetRequest,"
    "positionX,positionY,positionZ,cameraYaw,cameraPitch,groundDistance,zoom,eyeY,"
    "p0,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11";

bool OpenTelemetry(const std::string& fileName, Telemetry& telemetry, std::string& error) {
  telemetry.file = std::fopen(fileName.c_str(), "w");
  if (!telemetry.file) {
    error = fileName + ": cannot create the telemetry file: " + std::strerror(errno);
    return false;
  }
  std::fprintf(telemetry.file, "%s\n", kTelemetryHeader);
  return true;
}

void WriteTelemetryRow(Telemetry& telemetry, int32_t frame, const ControlInputs& controls, const FlightState& flight,
                       const Camera& camera, const SceneObject* aircraft) {
  if (!telemetry.file) return;
  FILE* f = telemetry.file;
  // Seventeen significant digits let a double be read back exactly, so two runs can be compared
  // without rounding; 0.1 prints as 0.10000000000000001.
  std::fprintf(f, "%d,%d,%d,%d,%d,%.17g,%.17g,%d,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d", frame,
               controls.aileron, controls.elevator, controls.rudder, controls.throttle, flight.speed,
               flight.angleOfAttack, flight.rollAngle, flight.autoLevel, flight.resetRequest, flight.positionX,
               flight.positionY, flight.positionZ, camera.CameraYaw, camera.CameraPitch, camera.GroundDistance,
               camera.Zoom, camera.EyePoint[1]);
  // Without an aircraft the placement columns hold zeros, which keeps the row at 30 columns.
  for (int i = 0; i < 12; ++i) std::fprintf(f, ",%d", aircraft ? aircraft->Placement[i] : 0);
  std::fputc('\n', f);
}

void CloseTelemetry(Telemetry& telemetry) {
  if (telemetry.file) std::fclose(telemetry.file);
  telemetry.file = nullptr;
}
