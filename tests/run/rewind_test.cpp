// Rewinds are exact: a flight taken back goes on from the very state it had
// at the frame rewound to, and a recording of the session replays to the
// same telemetry, rewinds and all; cut of its abandoned branches
// (tools/cut_rewinds.py) it replays to the rows and the sound of the flight
// as it went.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/open_run.h"
#include "run/rewind.h"
#include "run/run_loop.h"
#include "support/scratch_folder.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";
const std::string kSession = std::string(RCSIM_FIXTURES) + "/run/stick_session.rpl";
constexpr int kFrames = 1000;

// Flies a replay headless with both sticks, as the desktop program does.
void Fly(const std::string& model, const std::string& replay, const std::string& telemetry,
         const std::string& record = "", const std::string& sound = "") {
  const std::filesystem::path started = std::filesystem::current_path();
  auto run = std::make_unique<Run>();
  CommandLine& cl = run->commandLine;
  cl.modelFileName = model;
  cl.headless = true;
  cl.frames = kFrames;
  cl.dataDir = kWorld;
  cl.replayFile = replay;
  cl.outputPaths["telemetry"] = telemetry;
  if (!record.empty()) cl.outputPaths["record"] = record;
  if (!sound.empty()) cl.outputPaths["sound-out"] = sound;
  std::string error;
  ASSERT_TRUE(OpenRun(*run, Backend::kHeadless, error)) << error;
  RunStartUp(*run);
  while (!run->sim.quit) RunFrame(*run);
  RunShutDown(*run);
  std::filesystem::current_path(started);
}

using Row = std::vector<std::string>;

// The rows of a telemetry file, each without its frame number.
std::vector<Row> FlightColumns(const std::string& telemetry) {
  std::stringstream text(ReadFile(telemetry));
  std::vector<Row> rows;
  std::string line;
  std::getline(text, line);  // the header
  while (std::getline(text, line)) {
    std::stringstream cells(line);
    Row row;
    for (std::string cell; std::getline(cells, cell, ',');) row.push_back(cell);
    row.erase(row.begin());
    rows.push_back(row);
  }
  return rows;
}

constexpr int kResetRequestColumn = 8;  // resetRequest, the frame number taken away

class RewindTest : public testing::TestWithParam<const char*> {};

TEST_P(RewindTest, GoesBackToTheFrameRewoundToAndOnAsTheCutRecording) {
  const std::string model = GetParam();
  const ScratchFolder scratch("rcsim-rewind");
  // Within the first 150 frames (back to the start); after the trainer's
  // crash; after the i at 400; and three in a row, the last two at the start.
  const std::map<int, int> rewinds = {{100, 150}, {260, 150}, {410, 150}, {700, 150}, {701, 150}, {702, 150}};
  std::string session = ReadFile(kSession);
  for (const auto& [frame, frames] : rewinds)
    session += std::to_string(frame) + " rewind " + std::to_string(frames) + "\n";
  WriteFile(scratch / "session.rpl", session);
  Fly(model, scratch / "session.rpl", scratch / "session.csv", scratch / "recorded.rpl", scratch / "session.wav");
  const std::vector<Row> rows = FlightColumns(scratch / "session.csv");
  ASSERT_EQ(rows.size(), static_cast<size_t>(kFrames));

  // rowOf[k]: the session's row in which the flight's frame k was flown, in the branch that stands.
  std::vector<size_t> rowOf;
  bool crashAbandoned = false;
  for (size_t s = 0; s < rows.size(); ++s) {
    const auto rewind = rewinds.find(static_cast<int>(s));
    if (rewind == rewinds.end()) {
      rowOf.push_back(s);
      continue;
    }
    const size_t to = rowOf.size() > static_cast<size_t>(rewind->second) ? rowOf.size() - rewind->second : 0;
    if (to > 0) {
      EXPECT_EQ(rows[s], rows[rowOf[to - 1]]) << model << ": the rewind at " << s;
    }
    for (size_t k = to; k < rowOf.size(); ++k) crashAbandoned |= rows[rowOf[k]][kResetRequestColumn] != "0";
    rowOf.resize(to);
  }
  if (model == "TRAINER.POL") {
    EXPECT_TRUE(crashAbandoned) << "the session's crash should lie in an abandoned branch";
  }
  EXPECT_EQ(std::count(rowOf.begin(), rowOf.end(), size_t{400}), 0) << "the i should lie in an abandoned branch";

  // The recording replays to the session's telemetry, byte for byte.
  Fly(model, scratch / "recorded.rpl", scratch / "again.csv");
  EXPECT_EQ(ReadFile(scratch / "again.csv"), ReadFile(scratch / "session.csv")) << model;

  // Cut, it is the flight as it went: every row of the branch that stands.
  const std::string cut = "python3 " + std::string(RCSIM_SOURCE_DIR) + "/tools/cut_rewinds.py " +
                          (scratch / "recorded.rpl") + " > " + (scratch / "cut.rpl");
  ASSERT_EQ(std::system(cut.c_str()), 0) << cut;
  EXPECT_EQ(ReadFile(scratch / "cut.rpl").find("rewind"), std::string::npos);
  Fly(model, scratch / "cut.rpl", scratch / "cut.csv", "", scratch / "cut.wav");
  const std::vector<Row> cutRows = FlightColumns(scratch / "cut.csv");
  ASSERT_EQ(cutRows.size(), rowOf.size()) << model;
  for (size_t k = 0; k < cutRows.size(); ++k) ASSERT_EQ(cutRows[k], rows[rowOf[k]]) << model << ": flight frame " << k;

  // The engine sound goes back with the flight: what is heard after the
  // last rewind is what the flight as it went makes (1470 stereo samples,
  // 5880 bytes, a frame; a rewind's frame makes none).
  constexpr size_t kFrameBytes = 1470 * 2 * 2;
  const size_t heardAfter = (kFrames - 1 - static_cast<size_t>(rewinds.rbegin()->first)) * kFrameBytes;
  const std::string sessionSound = ReadFile(scratch / "session.wav");
  const std::string cutSound = ReadFile(scratch / "cut.wav");
  ASSERT_GT(cutSound.size(), heardAfter);
  EXPECT_EQ(sessionSound.size() - 44, (kFrames - rewinds.size()) * kFrameBytes);
  EXPECT_TRUE(sessionSound.ends_with(cutSound.substr(cutSound.size() - heardAfter))) << model;
}

INSTANTIATE_TEST_SUITE_P(BothAircraft, RewindTest, testing::Values("TRAINER.POL", "HOVER.POL"));

TEST(RewindFrames, CoverTheSameStretchOfFlightForAnyFrameTime) {
  EXPECT_EQ(RewindFrames(0.1), 150);
  EXPECT_EQ(RewindFrames(0.05), 300);
  EXPECT_EQ(RewindFrames(1.0), 15);
  EXPECT_EQ(RewindFrames(100.0), 1);  // never nothing
  EXPECT_EQ(RewindFrames(1e-9), 100000);
  EXPECT_EQ(RewindFrames(0.0), 150);  // a frame time that flies nothing
  EXPECT_EQ(RewindFrames(-1.0), 150);
}

}  // namespace
