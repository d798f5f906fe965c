// A flight flown for real: the program run headless on the fixture world
// with one of our own aircraft and a replay, and what it wrote back read in
// (one telemetry row per frame, the dumped screens). Each run flies in a
// folder of its own, removed again once read, so that test processes
// running side by side never share one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One telemetry row: the flight values after that frame's update.
struct TelemetryRow {
  int frame = 0;
  int aileron = 0, elevator = 0, rudder = 0, throttle = 0;
  double speed = 0, angleOfAttack = 0;
  int rollAngle = 0, autoLevel = 0, resetRequest = 0;
  double positionX = 0, positionY = 0, positionZ = 0;
  double cameraYaw = 0, cameraPitch = 0, groundDistance = 0, zoom = 0;
  int32_t eyeY = 0;
  int32_t p[12] = {};  // the aircraft's placement, rows 0 to 2, 16.16
};

// A dumped screen: 320 x 200 palette indices.
struct Screen {
  std::vector<uint8_t> pixels;
  uint8_t at(int column, int row) const { return pixels[static_cast<size_t>(320 * row + column)]; }
};

struct FlightRun {
  int status = -1;
  std::string output;
  std::string telemetryBytes;
  std::vector<TelemetryRow> rows;      // index = frame
  std::vector<std::string> dumpBytes;  // frame-NNNNNN.png, index = frame
  std::vector<Screen> screens;         // the same, decoded; empty where unreadable
  size_t dumpFolderFiles = 0;          // every file the dump folder held
};

// Flies MODEL (FLYER or LIFTER, from the fixtures) for the given frames with
// the replay text, in a fresh fixture world named after the run.
FlightRun Fly(const std::string& runName, const std::string& model, const std::string& replayText, int frames,
              bool dumpFrames);

// The run ended as a normal Esc does (status 1) and printed nothing but,
// perhaps, its frame-rate report: no error, no sanitizer finding.
bool EndedCleanly(const FlightRun& run);

// The replay file of the fixtures, as text.
std::string FixtureReplay(const std::string& fileName);
