// rcsim: fly a radio-controlled model aircraft from the pilot's place on the ground.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "build_version.h"

#include "platform/platform.h"
#include "platform/quoted_text.h"

#include "app/model_viewer.h"
#include "options/settings_in_force.h"
#include "run/frame_rate.h"
#include "run/open_run.h"
#include "run/run_loop.h"
#include "run/stick_setup.h"

namespace {

// The installed data folder, found from where the program itself lies, so
// that an installation moved to another prefix still finds it; "" when the
// program cannot tell where it lies.
std::string InstalledDataFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (program.parent_path() / RCSIM_DATA_FROM_BINARY).lexically_normal().string();
}

int Fly(int argc, char** argv) {
  auto run = std::make_unique<Run>();
  CommandLine& cl = run->commandLine;
  std::string error;
  SettingsInForce settings;
  if (!ReadCommandLineAndSettings(argc, argv, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                                  InstalledDataFolder(), cl, settings, error)) {
    Refuse(error);
  }
  run->lesson.bestScoresPath = BestScoresBeside(settings.path);
  if (cl.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (cl.version) {
    const std::string commit = RCSIM_COMMIT;
    std::printf("rcsim %s%s\n", RCSIM_VERSION, commit.empty() ? "" : (" (commit " + commit + ")").c_str());
    return 0;
  }
  if (cl.saveSettings) {
    if (!SaveGivenSettings(settings, error)) Refuse(error);
    std::printf("Settings saved in %s\n", ControlBytesEscaped(settings.path).c_str());
  }
  if (cl.showSettings) {
    std::fputs(ControlBytesEscaped(SettingsReport(settings), true).c_str(), stdout);
    return 0;
  }
  if (cl.listSticks) return ListSticks(cl) ? 0 : 1;
  if (!cl.viewModel.empty() && !(OutputPath(cl, "telemetry").empty() && OutputPath(cl, "record").empty() &&
                                 OutputPath(cl, "sound-out").empty())) {
    Refuse("--view shows a model standing still: --telemetry, --record and --sound-out need a flight");
  }
  run->settingsPath = settings.path;
  if (!OpenRun(*run, cl.headless ? Backend::kHeadless : Backend::kWindow, error)) Refuse(error);
  if (cl.headless && cl.frames < 0 && !(run->replaying && ReplayPressesEsc(run->replay))) {
    Refuse("--headless runs until Esc: give --frames N, or a --replay that presses Esc");
  }
  if (!cl.viewModel.empty()) {
    const int status = RunModelViewer(*run);
    CloseRun(*run);
    return status;
  }

  RunStartUp(*run);
  const auto started = std::chrono::steady_clock::now();
  while (!run->sim.quit) RunFrame(*run);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string report = RunShutDown(*run);
  CloseRun(*run);
  std::fputs(report.c_str(), stdout);
  if (cl.timedemo) std::fputs(TimedemoReport(run->frame, seconds).c_str(), stdout);
  std::fflush(stdout);
  return 1;  // every run ends with status 1, a flight ended by Esc included
}

}  // namespace

int main(int argc, char** argv) {
  OpenNullOntoClosedStandardStreams();
  // Memory that runs out anywhere (a huge model or replay under a memory
  // limit) ends the run as every other fatal condition does.
  try {
    return Fly(argc, argv);
  } catch (const std::bad_alloc&) {
    FatalExit("rcsim: out of memory\n");
  }
}
