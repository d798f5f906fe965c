// Two runs in one process keep to themselves: flown frame by frame in
// turn, each writes the telemetry it writes when flown alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "run/open_run.h"
#include "run/run_loop.h"
#include "support/scratch_folder.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";
constexpr int kFrames = 300;

// Opens a headless run of the demo and starts it up, leaving the frames to the caller. The check
// is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
std::unique_ptr<Run> Start(const std::string& model, const std::string& telemetry) {
  auto run = std::make_unique<Run>();
  CommandLine& cl = run->commandLine;
  cl.modelFileName = model;
  cl.joystickMode = 0;
  cl.headless = true;
  cl.frames = kFrames;
  cl.dataDir = kWorld;
  cl.replayFile = kWorld + "/demo.rpl";
  cl.outputPaths["telemetry"] = telemetry;
  std::string error;
  EXPECT_TRUE(OpenRun(*run, Backend::kHeadless, error)) << error;
  RunStartUp(*run);
  return run;
}

TEST(TwoSimulators, FlownInTurnEachFliesAsItDoesAlone) {
  const ScratchFolder scratch("rcsim-two");
  const std::filesystem::path started = std::filesystem::current_path();
  for (const char* model : {"TRAINER.POL", "HOVER.POL"}) {
    auto alone = Start(model, scratch / (std::string("alone-") + model));
    while (!alone->sim.quit) RunFrame(*alone);
    RunShutDown(*alone);
    std::filesystem::current_path(started);  // the next start-up takes the paths from here
  }

  auto trainer = Start("TRAINER.POL", scratch / "both-TRAINER.POL");
  // Opening the first run may have moved the process's current folder, which both runs share, so
  // it is put back before the second one starts.
  std::filesystem::current_path(started);
  auto hover = Start("HOVER.POL", scratch / "both-HOVER.POL");
  // One frame each in turn, so that state shared between the runs would show in the telemetry.
  // Each has its own quit check, so one that ends early does not hold up the other.
  while (!trainer->sim.quit || !hover->sim.quit) {
    if (!trainer->sim.quit) RunFrame(*trainer);
    if (!hover->sim.quit) RunFrame(*hover);
  }
  RunShutDown(*trainer);
  RunShutDown(*hover);
  std::filesystem::current_path(started);

  for (const char* model : {"TRAINER.POL", "HOVER.POL"}) {
    const std::string alone = ReadFile(scratch / (std::string("alone-") + model));
    // Two empty files would compare equal; the size check rules that out.
    EXPECT_GT(alone.size(), 1000u) << model;
    EXPECT_EQ(ReadFile(scratch / (std::string("both-") + model)), alone) << model;
  }
}

}  // namespace
