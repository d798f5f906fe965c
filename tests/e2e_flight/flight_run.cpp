#include "e2e_flight/flight_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/fixture_world.h"
#include "platform/png_file.h"

namespace {

const std::string kFixtures = std::string(RCSIM_FIXTURES) + "/e2e_flight/";

bool ParseRow(const std::string& line, TelemetryRow& row) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  if (cells.size() != 30) return false;
  auto integer = [&](int i) { return static_cast<int32_t>(std::strtol(cells[i].c_str(), nullptr, 10)); };
  auto real = [&](int i) { return std::strtod(cells[i].c_str(), nullptr); };  // %.17g reads back exactly
  row.frame = integer(0);
  row.aileron = integer(1);
  row.elevator = integer(2);
  row.rudder = integer(3);
  row.throttle = integer(4);
  row.speed = real(5);
  row.angleOfAttack = real(6);
  row.rollAngle = integer(7);
  row.autoLevel = integer(8);
  row.resetRequest = integer(9);
  row.positionX = real(10);
  row.positionY = real(11);
  row.positionZ = real(12);
  row.cameraYaw = real(13);
  row.cameraPitch = real(14);
  row.groundDistance = real(15);
  row.zoom = real(16);
  row.eyeY = integer(17);
  for (int i = 0; i < 12; ++i) row.p[i] = integer(18 + i);
  return true;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Screen DecodeScreen(const std::string& path) {
  Screen screen;
  int width = 0, height = 0;
  std::string error;
  if (!ReadIndexedPng(path, screen.pixels, width, height, error) || width != 320 || height != 200) {
    screen.pixels.clear();
  }
  return screen;
}

}  // namespace

bool EndedCleanly(const FlightRun& run) {
  const std::string report = "\nFrames per second : ";
  const bool onlyTheReport = run.output.compare(0, report.size(), report) == 0 &&
                             std::count(run.output.begin(), run.output.end(), '\n') == 2 && run.output.back() == '\n';
  return run.status == 1 && (run.output.empty() || onlyTheReport);
}

std::string FixtureReplay(const std::string& fileName) { return FileBytes(kFixtures + fileName); }

FlightRun Fly(const std::string& runName, const std::string& model, const std::string& replayText, int frames,
              bool dumpFrames) {
  const std::string world = WriteFixtureWorld("flight-" + runName);
  for (const char* extension : {".POL", ".FM"}) {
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
  run.telemetryBytes = FileBytes(telemetryFile);
  std::stringstream telemetry(run.telemetryBytes);
  std::string line;
  std::getline(telemetry, line);  // the header
  while (std::getline(telemetry, line)) {
    TelemetryRow row;
    if (!ParseRow(line, row)) break;
    run.rows.push_back(row);
  }
  if (dumpFrames) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dumpDir, ignored)) {
      (void)entry;
      ++run.dumpFolderFiles;
    }
    for (int n = 0; n < frames; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%06d.png", n);
      run.dumpBytes.push_back(FileBytes(dumpDir + name));
      run.screens.push_back(DecodeScreen(dumpDir + name));
    }
  }
  std::filesystem::remove_all(world);
  return run;
}
