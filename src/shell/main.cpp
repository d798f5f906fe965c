// rcsim: fly a radio-controlled model aircraft from the pilot's place on the ground.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/platform.h"

#include "shell/frame_rate.h"
#include "shell/model_viewer.h"
#include "shell/open_simulator.h"
#include "shell/settings_in_force.h"
#include "shell/simulator.h"
#include "shell/stick_setup.h"

namespace {

int Run(int argc, char** argv) {
  auto sim = std::make_unique<Simulator>();
  CommandLine& cl = sim->commandLine;
  std::string error;
  SettingsInForce settings;
  if (!ReadCommandLineAndSettings(argc, argv, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), cl, settings,
                                  error)) {
    Refuse(error);
  }
  if (cl.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (cl.saveSettings) {
    if (!SaveGivenSettings(settings, error)) Refuse(error);
    std::printf("Settings saved in %s\n", settings.path.c_str());
  }
  if (cl.showSettings) {
    std::fputs(SettingsReport(settings).c_str(), stdout);
    return 0;
  }
  if (cl.listSticks) return ListSticks(cl) ? 0 : 1;
  if (!cl.viewModel.empty() && !(cl.telemetryFile.empty() && cl.recordFile.empty() && cl.soundOutFile.empty())) {
    Refuse("--view shows a model standing still: --telemetry, --record and --sound-out need a flight");
  }
  if (!OpenSimulator(*sim, cl.headless ? Backend::kHeadless : Backend::kWindow, error)) Refuse(error);
  if (cl.headless && cl.frames < 0 && !(sim->replaying && ReplayPressesEsc(sim->replay))) {
    Refuse("--headless runs until Esc: give --frames N, or a --replay that presses Esc");
  }
  if (!cl.viewModel.empty()) {
    const int status = RunModelViewer(*sim);
    CloseSimulator(*sim);
    return status;
  }

  RunStartUp(*sim);
  const auto started = std::chrono::steady_clock::now();
  while (!sim->quit) RunFrame(*sim);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string report = RunShutDown(*sim);
  CloseSimulator(*sim);
  std::fputs(report.c_str(), stdout);
  if (cl.timedemo) std::fputs(TimedemoReport(sim->frameCounter, seconds).c_str(), stdout);
  std::fflush(stdout);
  return 1;  // every run ends with status 1, a flight ended by Esc included
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that runs out anywhere (a huge model or replay under a memory
  // limit) ends the run as every other fatal condition does.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    FatalExit("rcsim: out of memory\n");
  }
}
