/*
 * Passes data between the tests and the programs they start through files: a shell command writes
 * the replay, and telemetry is parsed back by its header line.
 */
#include "hardening_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string BundledWorld() { return std::string(RCSIM_SOURCE_DIR) + "/data"; }

void WriteSoakReplay(int seed, int frames, const std::string& path) {
  const std::string command = "python3 " + std::string(RCSIM_SOURCE_DIR) + "/long_runs/soak_replay.py " +
                              std::to_string(seed) + " " + std::to_string(frames) + " > " + path;
  // A failed assertion returns from this function only, so the caller carries on.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TelemetryColumns ReadTelemetry(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  TelemetryColumns columns;
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string cell;
    // Cells past the header are dropped; under the header a,b a row "1" lengthens only a.
    for (size_t i = 0; i < names.size() && std::getline(row, cell, ','); ++i) {
      columns[names[i]].push_back(std::strtod(cell.c_str(), nullptr));
    }
  }
  return columns;
}
