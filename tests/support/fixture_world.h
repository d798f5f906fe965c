// A tiny world written into a fresh folder for end-to-end runs: a palette,
// a sky whose every image row has its own colour, a transparent mountain
// picture with one marked row, and a one-square aircraft.
#pragma once

#include <string>

constexpr int kSkyRowColourBase = 100;  // sky image row k has colour 100 + k % 50
constexpr int kMountainMarkRow = 25;    // the one mountain image row that is not transparent
constexpr int kMountainMarkColour = 200;
constexpr int kAircraftColour = 150;

// Creates a fresh folder, named after name and unique to this call and
// process, and returns its path. The folder goes when the process ends.
std::string WriteFixtureWorld(const std::string& name);

// Writes a text file into the folder.
void WriteText(const std::string& path, const std::string& text);

struct RunResult {
  int status;
  std::string output;
};

// Runs the program with the arguments (a shell-quoted string) and collects
// its standard output; launcher, when given, is the command that starts it.
RunResult RunSimulator(const std::string& arguments, const std::string& launcher = "");
