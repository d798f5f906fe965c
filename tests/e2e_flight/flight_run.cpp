/*
 * Runs the simulator headless in a fixture world prepared for one flight, and loads what it wrote
 * into memory before that world is deleted. Telemetry and screens are kept both as raw bytes, for
 * exact comparison, and decoded, for looking up single values. A failed run is not reported here:
 * its status and output are handed on, and callers put them to EndedCleanly before they rely on
 * the rows.
 */
#include "e2e_flight/flight_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png_file.h"
#include "support/file_bytes.h"
#include "support/fixture_world.h"
#include "support/telemetry_columns.h"

namespace {

const std::string kFixtures = std::string(RCSIM_FIXTURES) + "/e2e_flight/";

// The rows of the telemetry, up to the first incomplete one.
std::vector<TelemetryRow> RowsOf(const std::string& telemetry) {
  TelemetryColumns columns = ParseTelemetry(telemetry);
  // The frame column alone sets the number of rows, and the other columns are read at the same
  // index, so none may be shorter.
  std::vector<TelemetryRow> rows(columns["frame"].size());
  for (size_t n = 0; n < rows.size(); ++n) {
    auto integer = [&](const char* name) { return static_cast<int32_t>(columns[name][n]); };
    auto real = [&](const char* name) { return columns[name][n]; };
    TelemetryRow& row = rows[n];
    row.frame = integer("frame");
    row.aileron = integer("aileron");
    row.elevator = integer("elevator");
    row.rudder = integer("rudder");
    row.throttle = integer("throttle");
    row.speed = real("speed");
    row.angleOfAttack = real("angleOfAttack");
    row.rollAngle = integer("rollAngle");
    row.autoLevel = integer("autoLevel");
    row.resetRequest = integer("resetRequest");
    row.positionX = real("positionX");
    row.positionY = real("positionY");
    row.positionZ = real("positionZ");
    row.cameraYaw = real("cameraYaw");
    row.cameraPitch = real("cameraPitch");
    row.groundDistance = real("groundDistance");
    row.zoom = real("zoom");
    row.eyeY = integer("eyeY");
    static const char* const kPlacement[12] = {"p0", "p1", "p2", "p3", "p4",  "p5",
                                               "p6", "p7", "p8", "p9", "p10", "p11"};
    // The names run row by row, four to a row: p7 fills p[7], the last element of row 1.
    for (int i = 0; i < 12; ++i) row.p[i] = integer(kPlacement[i]);
  }
  return rows;
}

Screen DecodeScreen(const std::string& path) {
  Screen screen;
  int width = 0, height = 0;
  std::string error;
  // A picture of another size counts as unreadable, because Screen::at works out its index from a
  // fixed width of 320.
  if (!ReadIndexedPng(path, screen.pixels, width, height, error) || width != 320 || height != 200) {
    screen.pixels.clear();
  }
  return screen;
}

}  // namespace

bool EndedCleanly(const FlightRun& run) {
  const std::string report = "\nFrames per second : ";
  // The report starts and ends with a newline, so exactly two newlines mean one line of text and
  // nothing after it. On empty output the comparison already fails, so back() is never called on
  // an empty string.
  const bool onlyTheReport = run.output.compare(0, report.size(), report) == 0 &&
                             std::count(run.output.begin(), run.output.end(), '\n') == 2 && run.output.back() == '\n';
  return run.status == 1 && (run.output.empty() || onlyTheReport);
}

std::string FixtureReplay(const std::string& fileName) { return ReadFile(kFixtures + fileName); }

FlightRun Fly(const std::string& runName, const std::string& model, const std::string& replayText, int frames,
              bool dumpFrames) {
  const std::string world = WriteFixtureWorld("flight-" + runName);
  for (const char* extension : {".POL", ".FM"}) {
    // This form of copy_file throws if the source is missing or the target already exists, so a
    // misspelt model stops the test before any flight.
    std::filesystem::copy_file(kFixtures + model + extension, world + "/" + model + extension);
  }
  WriteText(world + "/flight.rpl", replayText);
  const std::string telemetryFile = world + "/telemetry.csv", dumpDir = world + "/dump";
  std::string arguments = model + " --headless -0 --data " + world + " --frames " + std::to_string(frames) +
                          " --replay " + world + "/flight.rpl --telemetry " + telemetryFile;
  if (dumpFrames) arguments += " --dump-frames " + dumpDir;

  FlightRun run;
  const RunResult result = RunSimulator(arguments);
  run.status = result.status;
  run.output = result.output;
  run.telemetryBytes = ReadFile(telemetryFile);
  run.rows = RowsOf(run.telemetryBytes);
  if (dumpFrames) {
    std::error_code ignored;
    // With the error code, a dump folder that was never created gives an empty loop and a count of
    // 0 instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dumpDir, ignored)) {
      (void)entry;
      ++run.dumpFolderFiles;
    }
    // Going by frame number rather than by the files found keeps index and frame equal even if one
    // is missing. Frame 12 is read from "/frame-000012.png".
    for (int n = 0; n < frames; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%06d.png", n);
      run.dumpBytes.push_back(ReadFile(dumpDir + name));
      run.screens.push_back(DecodeScreen(dumpDir + name));
    }
  }
  // This has to come last, since the telemetry and the screens are read from files inside this
  // folder.
  std::filesystem::remove_all(world);
  return run;
}
