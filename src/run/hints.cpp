/*
 * Gathers the words told to the pilot beside the picture. Setters and a per-frame look at the
 * flight leave their state in run.hints, and the lines are built from it afresh on each request,
 * so nothing has to be taken down when a hint expires. Expiry is counted in run.frame.
 */
#include "run/hints.h"

#include <cmath>
#include <cstdio>

#include "run/rewind.h"
#include "run/run.h"

namespace {

constexpr int32_t kCrashHintFrames = 300;

// An fps of 0 or less counts as 30, which also keeps the divisions by it valid.
int FramesPerSecond(const Run& run) { return run.commandLine.fps > 0 ? run.commandLine.fps : 30; }

// A unit of the world is about a centimetre, and a frame lasts 1 / fps of
// real time, as the sound hears it; speed is the frame's displacement times
// the frame time.
std::string FiguresLine(const Run& run) {
  const Simulation& sim = run.sim;
  const FlightState& flight = sim.flightState;
  const double frameTime = sim.flightParameters.FrameTime;
  // For example speed 20 at frame time 0.5 is 40 units a frame; at 30 fps that is 1200 cm/s, 12
  // m/s, shown as 43 km/h.
  const double metresPerSecond = frameTime > 0.0 ? flight.speed / frameTime * FramesPerSecond(run) / 100.0 : 0.0;
  char line[64];
  std::snprintf(line, sizeof line, "height %.0f m  %.0f km/h  thr %d%%  %.0f m", std::fabs(flight.positionY) / 100.0,
                metresPerSecond * 3.6, sim.controls.throttle / 2, sim.camera.AircraftDistance / 100.0);
  return line;
}

}  // namespace

std::string RewindWords(const Run& run) {
  const int32_t frames = RewindFrames(run.sim.flightParameters.FrameTime);
  return std::to_string(static_cast<long>(std::lround(static_cast<double>(frames) / FramesPerSecond(run)))) + " s";
}

void SetLessonLines(Run& run, std::vector<std::string> lines) { run.hints.lessonLines = std::move(lines); }

void ShowNotice(Run& run, const std::string& text, int32_t frames) {
  run.hints.notice = text;
  // The end is exclusive: 60 frames set at frame 100 show through frame 159.
  run.hints.noticeUntil = run.frame + frames;
}

void FollowFlightForHints(Run& run) {
  Hints& hints = run.hints;
  const FlightState& flight = run.sim.flightState;
  if (flight.positionY != 0.0 && flight.resetRequest == 0) hints.leftTheGround = true;
  // Set again on each frame with a reset request, so the 300 frames count from the last one.
  if (flight.resetRequest != 0) hints.crashedUntil = run.frame + kCrashHintFrames;
}

std::vector<std::string> HintLinesInForce(const Run& run, bool withLessonLines) {
  const Hints& hints = run.hints;
  if (!hints.shown) return {};
  // The order of the pushes is the priority, as only the first lines find room.
  std::vector<std::string> said;
  if (run.paused) said.push_back("paused   P: fly on");
  if (!hints.notice.empty() && run.frame < hints.noticeUntil) said.push_back(hints.notice);
  if (withLessonLines) said.insert(said.end(), hints.lessonLines.begin(), hints.lessonLines.end());
  if (run.replaying) said.push_back("replay: press a flight key to take over");
  if (run.frame < hints.crashedUntil) said.push_back("Backspace: back " + RewindWords(run) + "  i: restart");
  if (!hints.leftTheGround && !run.replaying) said.push_back("take off: d 12 times (throttle 60)");

  std::vector<std::string> lines;
  // The figures always keep the last line: with them on, a paused lesson shows "paused" and the
  // figures, and its goal lines wait.
  const size_t room = hints.figures ? kHintLines - 1 : kHintLines;
  for (size_t i = 0; i < said.size() && i < room; ++i) lines.push_back(said[i].substr(0, kHintLineChars));
  if (hints.figures) lines.push_back(FiguresLine(run).substr(0, kHintLineChars));
  return lines;
}
