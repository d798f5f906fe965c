/*
 * Turns a command line into a run ready to fly, stopping at the first failure with its message in
 * error. The process moves into the data folder and then into the site's, so paths relative to the
 * start folder are resolved before that, and data files are found by their plain names after it.
 * Replay and outputs are opened next, then the backend, and last the lesson, the ghost and the
 * sticks, which build on what the run already holds. Closing has work only for a window run.
 */
#include "run/open_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "run/file_clash.h"
#include "run/ghost_run.h"
#include "run/lesson_run.h"
#include "run/stick_setup.h"
#include "run/stop_signals.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window/window_audio.h"
#include "platform/window/window_backend.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/web_backend.h"
#endif

namespace {

constexpr const char* kSitesFolder = "sites";
constexpr const char* kPageWorldFolder = "/data";  // where the page's files are packed

// The files a run writes would be lost with the page, so the page takes no
// option that writes one.
bool RefuseFileOutputs(const CommandLine& cl, std::string& error) {
  const std::vector<NamedFile> outputs = RunOutputs(cl);
  // Only the first output is named, though several may have been asked for.
  if (!outputs.empty()) error = outputs.front().namedBy + ": a page cannot keep files; use the desktop program";
  return outputs.empty();
}

// A relative path needs the current folder, which may have been removed.
bool MakeAbsolute(std::string& path, std::string& error) {
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(path, ec).string();
  if (ec) {
    error = path + ": the current folder cannot be found: " + ec.message();
    return false;
  }
  path = absolute;
  return true;
}

// The model to --view is read from the data folder, as the flight's own model is.
bool MakeAutomationPathsAbsolute(CommandLine& cl, std::string& error) {
  for (std::string* path : {&cl.replayFile, &cl.ghostFile}) {
    // An empty path means that the option was not given; later steps test for that, so it is left
    // empty.
    if (!path->empty() && !MakeAbsolute(*path, error)) return false;
  }
  for (auto& [option, path] : cl.outputPaths) {
    if (!MakeAbsolute(path, error)) return false;
  }
  return true;
}

bool EnterDataFolder(const std::string& folder, std::string& error) {
  // No folder given means staying in the current one.
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  if (ec) error = folder + ": cannot enter the data folder: " + ec.message();
  return !ec;
}

// A site is a world of its own in the data folder: sites/NAME.
bool EnterSite(const std::string& site, std::string& error) {
  if (site.empty()) return true;
  // Looked up from the current folder, so the data folder must have been entered already.
  if (!std::filesystem::is_directory(std::string(kSitesFolder) + "/" + site)) {
    error = std::string(kSitesFolder) + "/" + site + ": no such site in the data folder";
    return false;
  }
  return EnterDataFolder(std::string(kSitesFolder) + "/" + site, error);
}

bool OpenAutomation(Run& run, std::string& error) {
  const CommandLine& cl = run.commandLine;
  if (!cl.replayFile.empty()) {
    // Loaded before the outputs are opened, so a replay that cannot be read ends the start before,
    // say, a frame dump folder is created.
    if (!LoadReplay(cl.replayFile, run.replay, error)) return false;
    run.replaying = true;
  }
  return OpenOutputs(run, error);
}

bool OpenBackend(Run& run, Backend backend, const std::string& startFolder, std::string& error) {
  Platform& platform = run.sim.platform;
  switch (backend) {
    case Backend::kHeadless: OpenHeadlessBackend(platform); return true;
    case Backend::kWindow: {
#ifdef RCSIM_HAVE_WINDOW
      const CommandLine& cl = run.commandLine;
      WindowOptions window;
      window.scale = cl.scale;
      window.fullscreen = cl.fullscreen;
      window.fps = cl.timedemo ? 0 : cl.fps;
      window.band = cl.hints;
      // The current folder is the data folder by now; screenshots get the folder the program was
      // started in.
      window.screenshotFolder = startFolder;
      if (!OpenWindowBackend(platform, window, error)) return false;
      OpenWindowAudio(platform, cl.mute);
      return true;
#else
      (void)startFolder;
      error = "this build has no window; run with --headless";
      return false;
#endif
    }
    case Backend::kPage:
#ifdef __EMSCRIPTEN__
      OpenWebBackend(platform);
      return true;
#else
      error = "this build has no web page backend";
      return false;
#endif
  }
  return false;
}

}  // namespace

bool OpenRun(Run& run, Backend backend, std::string& error) {
  CommandLine& cl = run.commandLine;
  if (backend == Backend::kPage && !RefuseFileOutputs(cl, error)) return false;
  std::error_code ec;
  const std::string startFolder = std::filesystem::current_path(ec).string();
  // Must precede every change of folder: "out.csv" given in /home/a would otherwise land in the
  // data folder.
  if (!MakeAutomationPathsAbsolute(cl, error)) return false;
  const std::string world = cl.dataDir.empty() && backend == Backend::kPage ? kPageWorldFolder : cl.dataDir;
  // The order counts. The clash check needs the final folder, because the data files among the
  // inputs are named relative to it, and it must come before the outputs are opened, while the
  // files they name are still untouched.
  if (!EnterDataFolder(world, error) || !EnterSite(cl.site, error) ||
      !CheckNoFileClash(RunOutputs(cl), RunInputs(cl), error) || !OpenAutomation(run, error)) {
    return false;
  }
  if (backend != Backend::kPage) ReportBrokenPipesAsWriteErrors();
  if (backend == Backend::kHeadless) EndRunOnStopSignals();
  if (!OpenBackend(run, backend, startFolder, error)) return false;
  if (backend == Backend::kWindow) EndWindowOnHangUpAsOnTerminate();
  // Set only once the backend is open, as CloseRun goes by this field to decide whether there is a
  // window to close.
  run.backend = backend;
  run.sim.modelFileName = cl.modelFileName;
  // The lesson may replace the model name just set and may name a ghost file; the ghost's run
  // copies both, so it is opened second.
  if (!OpenLesson(run, error) || !OpenGhost(run, error)) return false;
  run.sound.fps = cl.fps;
  run.sound.output = {cl.volume, cl.mono ? 1 : 2};
  run.sim.sticks.joystickMode = cl.joystickMode;
  run.hints.shown = cl.hints;
  run.hints.figures = cl.hintFigures;
  run.autoZoom.on = cl.autoZoom;
  return SetUpSticks(run, error);
}

void CloseRun(Run& run) {
#ifdef RCSIM_HAVE_WINDOW
  if (run.backend != Backend::kWindow) return;
  // Sound goes first and the window after it, the reverse of opening.
  CloseWindowAudio(run.sim.platform);
  CloseWindowBackend(run.sim.platform);
#else
  (void)run;
#endif
}

// Call before other files are opened. If descriptor 1 were closed, the next file opened could
// receive that number, and text printed to standard output would be written into it.
void OpenNullOntoClosedStandardStreams() {
  // Goes upwards so that each lower descriptor is already in use when open picks the lowest free
  // one: with 0 open and 1 closed, it returns 1.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, which is fd itself.
    if (::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
      FatalExit("rcsim: /dev/null: cannot open\n");
  }
}

void Refuse(const std::string& message) { FatalExit("rcsim: " + message + "\n"); }
