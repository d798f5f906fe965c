/*
 * Brings a Simulator from its parsed command line to the point where frames can run, and closes
 * its window again afterwards. OpenSimulator settles paths and folder first, then opens the run's
 * files, the backend and the sticks; the first step that fails puts its message in error and ends
 * the opening. The order matters because entering the data folder changes what every relative path
 * means.
 */
#include "shell/open_simulator.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/headless_backend.h"
#include "shell/file_clash.h"
#include "shell/simulator.h"
#include "shell/stick_setup.h"
#include "shell/stop_signals.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window_audio.h"
#include "platform/window_backend.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web_backend.h"
#endif

namespace {

constexpr const char* kPageWorldFolder = "/data";  // where the page's files are packed

// The files a run writes would be lost with the page, so the page takes no
// option that writes one.
bool RefuseFileOutputs(const CommandLine& cl, std::string& error) {
  // Only the first output is named in the message, even when several were given.
  const std::vector<NamedFile> outputs = RunOutputs(cl);
  if (!outputs.empty()) error = outputs.front().namedBy + ": a page cannot keep files; use the desktop program";
  return outputs.empty();
}

// Must run before EnterDataFolder: started in /tmp, --record run.rec has to mean /tmp/run.rec even
// after the data folder is entered. An empty path stays empty, because that marks an option not
// given.
void MakeAutomationPathsAbsolute(CommandLine& cl) {
  for (std::string* path :
       {&cl.replayFile, &cl.recordFile, &cl.telemetryFile, &cl.dumpDir, &cl.soundOutFile, &cl.viewModel}) {
    if (!path->empty()) *path = std::filesystem::absolute(*path).string();
  }
}

bool EnterDataFolder(const std::string& folder, std::string& error) {
  if (folder.empty()) return true;
  std::error_code ec;
  // Changes the current folder of the whole process. The error_code form reports a failure through
  // ec instead of throwing.
  std::filesystem::current_path(folder, ec);
  if (ec) error = folder + ": cannot enter the data folder: " + ec.message();
  return !ec;
}

bool OpenAutomation(Simulator& sim, std::string& error) {
  const CommandLine& cl = sim.commandLine;
  if (!cl.replayFile.empty()) {
    if (!LoadReplay(cl.replayFile, sim.replay, error)) return false;
    // Set only once the replay has loaded, so the frame loop never feeds keys from a failed load.
    sim.replaying = true;
  }
  if (!cl.recordFile.empty() && !OpenRecorder(cl.recordFile, sim.recorder, error)) return false;
  if (!cl.telemetryFile.empty() && !OpenTelemetry(cl.telemetryFile, sim.telemetry, error)) return false;
  if (!cl.soundOutFile.empty() && !OpenSoundFile(cl.soundOutFile, sim.sound.file, error)) return false;
  if (!cl.dumpDir.empty()) {
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(cl.dumpDir, ec);
    if (ec) {
      error = cl.dumpDir + ": cannot create the frame dump folder: " + ec.message();
      return false;
    }
  }
  return true;
}

bool OpenBackend(Simulator& sim, Backend backend, std::string& error) {
  switch (backend) {
    case Backend::kHeadless: OpenHeadlessBackend(sim.platform); return true;
    case Backend::kWindow: {
#ifdef RCSIM_HAVE_WINDOW
      const CommandLine& cl = sim.commandLine;
      WindowOptions window;
      window.scale = cl.scale;
      window.fullscreen = cl.fullscreen;
      // A timed run must not be held back by pacing, so --timedemo overrides --fps with 0, which
      // means unpaced.
      window.fps = cl.timedemo ? 0 : cl.fps;
      if (!OpenWindowBackend(sim.platform, window, error)) return false;
      // Opened only after the window has succeeded; its outcome is not checked here, so it does
      // not decide whether the run starts.
      OpenWindowAudio(sim.platform, cl.mute);
      return true;
#else
      error = "this build has no window; run with --headless";
      return false;
#endif
    }
    case Backend::kPage:
#ifdef __EMSCRIPTEN__
      OpenWebBackend(sim.platform);
      return true;
#else
      error = "this build has no web page backend";
      return false;
#endif
  }
  return false;
}

}  // namespace

bool OpenSimulator(Simulator& sim, Backend backend, std::string& error) {
  CommandLine& cl = sim.commandLine;
  if (backend == Backend::kPage && !RefuseFileOutputs(cl, error)) return false;
  MakeAutomationPathsAbsolute(cl);
  const std::string world = cl.dataDir.empty() && backend == Backend::kPage ? kPageWorldFolder : cl.dataDir;
  // The chain stops at the first failure. The clash check stands before OpenAutomation so that a
  // clash is refused before any output file is opened.
  if (!EnterDataFolder(world, error) || !CheckNoFileClash(RunOutputs(cl), RunInputs(cl), error) ||
      !OpenAutomation(sim, error)) {
    return false;
  }
  if (backend != Backend::kPage) ReportBrokenPipesAsWriteErrors();
  // The frame loop turns such a signal into an Esc at the end of a frame, so the recording ends
  // properly.
  if (backend == Backend::kHeadless) EndRunOnStopSignals();
  if (!OpenBackend(sim, backend, error)) return false;
  // CloseSimulator reads this to decide whether there is a window to close, so it is set only
  // after the backend has opened.
  sim.backend = backend;
  sim.sound.fps = cl.fps;
  sim.sound.volume = cl.volume;
  sim.sticks.joystickMode = cl.joystickMode;
  return SetUpSticks(sim, error);
}

// Closes in the reverse order of opening, audio before window. The other backends return without
// doing anything.
void CloseSimulator(Simulator& sim) {
#ifdef RCSIM_HAVE_WINDOW
  if (sim.backend != Backend::kWindow) return;
  CloseWindowAudio(sim.platform);
  CloseWindowBackend(sim.platform);
#else
  (void)sim;
#endif
}

// Adds the program name and line end, which the messages in error lack.
void Refuse(const std::string& message) { FatalExit("rcsim: " + message + "\n"); }
