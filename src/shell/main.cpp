// rcsim: fly a radio-controlled model aircraft from the pilot's place on the ground.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/headless_backend.h"
#include "shell/simulator.h"
#include "shell/stick_setup.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window_backend.h"
#endif

namespace {

[[noreturn]] void Refuse(const std::string& message) {
  std::printf("rcsim: %s\n", message.c_str());
  std::fflush(stdout);
  std::exit(1);
}

void OpenAutomation(Simulator& sim) {
  const CommandLine& cl = sim.commandLine;
  std::string error;
  if (!cl.replayFile.empty()) {
    if (!LoadReplay(cl.replayFile, sim.replay, error)) Refuse(error);
    sim.replaying = true;
  }
  if (!cl.recordFile.empty() && !OpenRecorder(cl.recordFile, sim.recorder, error)) Refuse(error);
  if (!cl.telemetryFile.empty() && !OpenTelemetry(cl.telemetryFile, sim.telemetry, error)) Refuse(error);
  if (!cl.dumpDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cl.dumpDir, ec);
    if (ec) Refuse(cl.dumpDir + ": cannot create the frame dump folder: " + ec.message());
  }
}

void OpenBackend(Simulator& sim) {
  const CommandLine& cl = sim.commandLine;
  if (cl.headless) {
    OpenHeadlessBackend(sim.platform);
    return;
  }
#ifdef RCSIM_HAVE_WINDOW
  WindowOptions window;
  window.scale = cl.scale;
  window.fullscreen = cl.fullscreen;
  window.fps = cl.timedemo ? 0 : cl.fps;
  std::string error;
  if (!OpenWindowBackend(sim.platform, window, error)) Refuse(error);
#else
  Refuse("this build has no window; run with --headless");
#endif
}

// Replay and record paths are taken relative to where the program was
// started, the data files relative to the data folder.
void MakeAutomationPathsAbsolute(CommandLine& cl) {
  for (std::string* path : {&cl.replayFile, &cl.recordFile, &cl.telemetryFile, &cl.dumpDir}) {
    if (!path->empty()) *path = std::filesystem::absolute(*path).string();
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto sim = std::make_unique<Simulator>();
  CommandLine& cl = sim->commandLine;
  std::string error;
  if (!ParseCommandLine(argc, argv, cl, error)) Refuse(error);
  if (cl.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (cl.listSticks) return ListSticks(cl) ? 0 : 1;
  MakeAutomationPathsAbsolute(cl);
  if (!cl.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(cl.dataDir, ec);
    if (ec) Refuse(cl.dataDir + ": cannot enter the data folder: " + ec.message());
  }
  OpenAutomation(*sim);
  if (cl.headless && cl.frames < 0 && !(sim->replaying && ReplayPressesEsc(sim->replay))) {
    Refuse("--headless runs until Esc: give --frames N, or a --replay that presses Esc");
  }
  OpenBackend(*sim);
  sim->sticks.JoystickMode = cl.JoystickMode;
  SetUpSticks(*sim);

  RunStartUp(*sim);
  const auto started = std::chrono::steady_clock::now();
  while (!sim->quit) RunFrame(*sim);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string report = RunShutDown(*sim);
#ifdef RCSIM_HAVE_WINDOW
  if (!cl.headless) CloseWindowBackend(sim->platform);
#endif
  std::fputs(report.c_str(), stdout);
  if (cl.timedemo) {
    std::printf("Timedemo: %d frames in %.3f seconds, %.1f frames per second\n", sim->frameCounter, seconds,
                seconds > 0.0 ? sim->frameCounter / seconds : 0.0);
  }
  std::fflush(stdout);
  return 1;  // the simulator has always ended with status 1
}
