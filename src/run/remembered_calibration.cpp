/*
 * Runs the stick calibration passes to their end, feeding them stored readings when they still fit
 * the sticks. For that, readPort is swapped for a canned sequence and put back afterwards. One
 * stick that does not fit is enough to drop the feeding for both. What a live run measures without
 * feeding goes to the settings file.
 */
#include "run/remembered_calibration.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "options/settings_file.h"
#include "run/hint_band.h"
#include "run/run.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window/window_game_port.h"
#endif

namespace {

constexpr int kOfferPasses = 45;  // 1.5 s of the first screen at 30 frames a second, for the c
// So large that the notice is in practice ended by CalibrateRunSticks, which clears it, and not by
// its count.
constexpr int32_t kOfferFrames = 1 << 20;
const char* const kAfreshHint = "c: calibrate the sticks afresh";

// The readings of a stick's two axes, across and fore and aft.
int16_t* AxisField(GamePortReading& reading, int stick, int axis) {
  if (stick == 1) return axis == 0 ? &reading.Joy1X : &reading.Joy1Y;
  return axis == 0 ? &reading.Joy2X : &reading.Joy2Y;
}

// The sticks the calibration screens will ask for.
int SticksAskedFor(const Run& run) { return std::min<int>(run.sim.sticks.joystickMode, 2); }

std::string DeviceOfStick([[maybe_unused]] const Run& run, [[maybe_unused]] int stick) {
#ifdef RCSIM_HAVE_WINDOW
  return StickDeviceName(run.sim.platform, stick);
#else
  return "";
#endif
}

// The calibration readings to feed, or none with the line that says why
// the pilot calibrates (empty when nothing was remembered).
std::vector<GamePortReading> FedReadings(Run& run, std::string& why) {
  const CommandLine& cl = run.commandLine;
  Simulation& sim = run.sim;
  GamePortReading now{};
  // One reading, taken before anything is fed, serves the range check of both sticks.
  ReadGamePort(sim.platform, sim.sticks.joystickMode, now);
  std::vector<GamePortReading> fed;
  for (int stick = 1; stick <= SticksAskedFor(run); ++stick) {
    RememberedStick remembered;
    std::string problem;
    // Nothing stored, or text that does not parse: why stays empty, so the pilot calibrates
    // without a message.
    if (cl.rememberedSticks[stick - 1].empty() ||
        !ParseRememberedStick(cl.rememberedSticks[stick - 1], remembered, problem)) {
      return {};
    }
    const std::string device = DeviceOfStick(run, stick);
    const std::string which = "stick " + std::to_string(stick);
    if (device != remembered.device) {
      why = which + " is now " + (device.empty() ? "on no device" : "\"" + device + "\"") + ", not \"" +
            remembered.device + "\": calibrating afresh";
      return {};
    }
    for (int axis = 0; axis < 2; ++axis) {
      const int16_t count = *AxisField(now, stick, axis);
      // The ends themselves pass: with a travel of 10 to 90, a count of 90 is accepted and 91
      // calibrates afresh.
      if (count < remembered.low[axis] || count > remembered.high[axis]) {
        why = which + " reads " + std::to_string(count) + ", outside its remembered travel " +
              std::to_string(remembered.low[axis]) + " to " + std::to_string(remembered.high[axis]) +
              ": calibrating afresh";
        return {};
      }
    }
    // Only stick 1 is held at its low ends, to leave time for c. Two sticks give 45 + 2 readings
    // and then 1 + 2, 50 in all.
    const std::vector<GamePortReading> readings = RememberedReadings(stick, remembered, stick == 1 ? kOfferPasses : 1);
    fed.insert(fed.end(), readings.begin(), readings.end());
  }
  return fed;
}

// What the screens measured, for the settings file.
void Remember(Run& run) {
  if (run.settingsPath.empty()) return;
  const StickCalibration& calibration = run.sim.sticks.calibration;
  std::vector<Setting> updates;
  for (int stick = 1; stick <= SticksAskedFor(run); ++stick) {
    RememberedStick remembered;
    remembered.device = DeviceOfStick(run, stick);
    // A stick without a device name gets no update; in a build without a window that is every
    // stick.
    if (remembered.device.empty()) continue;
    for (int axis = 0; axis < 2; ++axis) {
      // The axes lie in pairs, one pair per stick: stick 2, axis 1 is entry (2 - 1) * 2 + 1 = 3.
      const AxisCalibration& measured = calibration.axes[(stick - 1) * 2 + axis];
      remembered.low[axis] = measured.Min;
      remembered.high[axis] = measured.Max;
      remembered.centre[axis] = measured.Center;
    }
    updates.push_back({"stick" + std::to_string(stick) + "-calibration", RememberedStickText(remembered)});
  }
  std::string error;
  if (!updates.empty() && !SaveSettingsFile(run.settingsPath, updates, error)) {
    std::printf("rcsim: %s: the calibration is not remembered\n", error.c_str());
  }
}

// A replay with keys but no port readings still counts as live, since the sticks are then not the
// replay's.
bool Live(const Run& run) {
  return run.backend == Backend::kWindow && !(run.replaying && run.replay.HasPortReadings());
}

}  // namespace

std::vector<GamePortReading> RememberedReadings(int stick, const RememberedStick& remembered, int holdPasses) {
  GamePortReading low{}, high{}, centre{};
  for (int axis = 0; axis < 2; ++axis) {
    *AxisField(low, stick, axis) = remembered.low[axis];
    *AxisField(high, stick, axis) = remembered.high[axis];
    *AxisField(centre, stick, axis) = remembered.centre[axis];
  }
  (stick == 1 ? centre.Joy1Button1 : centre.Joy2Button1) = 1;
  // A holdPasses of 0 or less still gives one low reading, so the low ends are never left out.
  std::vector<GamePortReading> readings(static_cast<size_t>(std::max(holdPasses, 1)), low);
  readings.push_back(high);
  readings.push_back(centre);
  return readings;
}

void CalibrateRunSticks(Run& run) {
  Simulation& sim = run.sim;
  if (sim.sticks.joystickMode <= 0) return;
  // Kept so that the run's own source can return, after the last pass or as soon as c is pressed.
  const auto ownSource = sim.sticks.readPort;
  std::string why;
  std::vector<GamePortReading> fed = Live(run) ? FedReadings(run, why) : std::vector<GamePortReading>{};
  if (!why.empty()) {
    std::printf("rcsim: %s\n", why.c_str());
    std::fflush(stdout);
  }
  bool feeding = !fed.empty();
  if (feeding) {
    // The lambda owns a copy of the readings and its place in them. Past the end it repeats the
    // last one, centred with the button pressed. The readings must not be empty, or size() - 1
    // would wrap around.
    sim.sticks.readPort = [fed, next = size_t{0}](Platform&, int16_t, bool, GamePortReading& reading) mutable {
      reading = fed[std::min(next++, fed.size() - 1)];
    };
    ShowNotice(run, kAfreshHint, kOfferFrames);
    DrawHintBand(run);
  }
  CalibrationProgress progress;
  while (!CalibrationPass(sim.sticks, sim.platform, progress)) {
    // The new progress drops what the fed readings had measured, so the screens start over with
    // the real sticks. Once feeding is off, c has no effect here.
    if (feeding && (progress.otherKey == 'c' || progress.otherKey == 'C')) {
      feeding = false;
      sim.sticks.readPort = ownSource;
      progress = CalibrationProgress{};
      run.hints.notice.clear();
      DrawHintBand(run);
    }
  }
  sim.sticks.readPort = ownSource;
  if (feeding) {
    run.hints.notice.clear();
    DrawHintBand(run);
  }
  // A quit ends the program before Remember is reached, so a half-done calibration is not saved.
  if (progress.quit) {
    SetTextMode(sim.platform);
    FatalExit("");
  }
  if (!feeding && Live(run)) Remember(run);
}
