// Every output the flights below write, byte for byte, against the hashes
// approved in approved_hashes.txt: the telemetry of each flight, its sound
// and each frame it dumps. One changed bit anywhere fails the check. With
// RCSIM_APPROVE_GOLDEN=1 in the environment the hashes are written afresh
// instead (tools/approve_golden.sh).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture_world.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = RCSIM_SOURCE_DIR;

// 64-bit FNV-1a: not for secrets, but any change of the bytes changes it
// with near certainty.
std::string HashOf(const fs::path& file) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : ReadFile(file.string())) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

struct Flight {
  std::string name;
  std::string model;
  std::string world;  // the data folder
  std::string replay;
  int frames;
};

// One line per output file: "FLIGHT FILE HASH", the telemetry first, the
// sound, then the dumped frames in order.
std::vector<std::string> HashesOf(const Flight& flight) {
  const ScratchFolder out("rcsim-golden");
  const std::string telemetry = out / "telemetry.csv", sound = out / "sound.wav", dumps = out / "dumps";
  RunSimulator(flight.model + " --headless -0 --data " + flight.world + " --replay " + flight.replay + " --frames " +
               std::to_string(flight.frames) + " --telemetry " + telemetry + " --sound-out " + sound +
               " --dump-frames " + dumps);
  std::vector<std::string> lines = {flight.name + " telemetry.csv " + HashOf(telemetry),
                                    flight.name + " sound.wav " + HashOf(sound)};
  std::vector<fs::path> frames;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dumps, ignored)) frames.push_back(entry.path());
  std::sort(frames.begin(), frames.end());
  for (const fs::path& frame : frames)
    lines.push_back(flight.name + " " + frame.filename().string() + " " + HashOf(frame));
  return lines;
}

std::vector<std::string> AllHashes() {
  const std::string fixtureWorld = WriteFixtureWorld("golden");
  for (const char* model : {"FLYER", "LIFTER"}) {
    for (const char* extension : {".POL", ".FM"}) {
      fs::copy_file(kSource + "/tests/fixtures/e2e_flight/" + model + extension,
                    fixtureWorld + "/" + model + extension);
    }
  }
  const std::string demo = kSource + "/data/demo.rpl", whole = kSource + "/tests/fixtures/e2e_flight/whole_flight.rpl";
  const Flight flights[] = {
      {"demo-TRAINER", "TRAINER", kSource + "/data", demo, 2000},
      {"demo-HOVER", "HOVER", kSource + "/data", demo, 2000},
      {"whole-FLYER", "FLYER", fixtureWorld, whole, 160},
      {"whole-LIFTER", "LIFTER", fixtureWorld, whole, 160},
  };
  std::vector<std::string> lines;
  for (const Flight& flight : flights) {
    for (std::string& line : HashesOf(flight)) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> ApprovedHashes() {
  std::ifstream in(RCSIM_GOLDEN_HASHES);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

TEST(Golden, EveryTelemetryFileAndDumpedFrameIsAsApproved) {
  const std::vector<std::string> hashes = AllHashes();
  ASSERT_GT(hashes.size(), 4u) << "the flights wrote nothing";
  if (const char* approve = std::getenv("RCSIM_APPROVE_GOLDEN"); approve && std::string(approve) == "1") {
    std::ofstream out(RCSIM_GOLDEN_HASHES);
    out << "# The approved outputs: FLIGHT FILE FNV-1a-64. Written by tools/approve_golden.sh.\n";
    for (const std::string& line : hashes) out << line << "\n";
    GTEST_SKIP() << "approved " << hashes.size() << " hashes into " << RCSIM_GOLDEN_HASHES;
  }

  const std::vector<std::string> approved = ApprovedHashes();
  EXPECT_EQ(hashes.size(), approved.size()) << "files written against files approved";
  int differing = 0;
  for (size_t i = 0; i < std::min(hashes.size(), approved.size()); ++i) {
    if (hashes[i] == approved[i]) continue;
    if (++differing <= 5) ADD_FAILURE() << "now      " << hashes[i] << "\napproved " << approved[i];
  }
  EXPECT_EQ(differing, 0) << differing
                          << " outputs differ from the approved ones (tools/approve_golden.sh after an "
                             "intended change)";
}

}  // namespace
