/*
 * Locates the source tree's data folder and has a Python script write replays through the shell.
 */
#include "support/bundled_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

std::string BundledWorld() { return std::string(RCSIM_SOURCE_DIR) + "/data"; }

void WriteSoakReplay(int seed, int frames, const std::string& path) {
  const std::string command = "python3 " + std::string(RCSIM_SOURCE_DIR) + "/long_runs/soak_replay.py " +
                              std::to_string(seed) + " " + std::to_string(frames) + " > " + path;
  // A failure returns from this function only; the calling test runs on unless it checks.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
