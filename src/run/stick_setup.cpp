#include "run/stick_setup.h"

#include <cstdio>

#include "platform/console_keys.h"
#include "platform/quoted_text.h"
#include "platform/stick_options.h"
#include "run/recording.h"
#include "run/run.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window/window_game_port.h"
#endif
#ifdef __EMSCRIPTEN__
#include <algorithm>

#include "input/game_port.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_game_port.h"
#endif

namespace {

void ReplayReadings(Run& run) {
  run.sim.sticks.readPort = [&run](Platform& platform, int16_t, bool calibrating, GamePortReading& reading) {
    Replay& replay = run.replay;
    if (calibrating) {
      if (replay.nextCalibrationReading < replay.calibrationReadings.size()) {
        reading = replay.calibrationReadings[replay.nextCalibrationReading++];
      } else {
        // A recording stops where the pilot skipped a stick with Enter (and a
        // hand-written replay may hold no calibration at all): skip it here too.
        platform.consoleInput.push_back(kKeyEnter);
      }
      return;
    }
    if (const GamePortReading* recorded = ReplayReadingOf(replay, run.sim.frameCounter)) reading = *recorded;
  };
}

void RecordReadings(Run& run, OutputFile& recording) {
  run.sim.sticks.onReading = [&run, &recording](const GamePortReading& reading, bool calibrating) {
    if (calibrating) RecordCalibrationReading(recording, reading);
    else RecordFrameReading(recording, run.sim.frameCounter, reading);
  };
}

#ifdef __EMSCRIPTEN__
// The page's thumb sticks and gamepads of the usual layout: their travel is
// known, so the calibration screens read what a full sweep and centring
// gives, and the frames read the sticks.
void SweepKnownSticks(Run& run) {
  run.sim.sticks.readPort = [sweep = FullSweepAndCentring(), step = std::size_t{0}](
                                Platform& platform, int16_t mode, bool calibrating, GamePortReading& reading) mutable {
    HoldWebGamePort(platform, calibrating ? &sweep[std::min(step++, sweep.size() - 1)] : nullptr);
    ReadGamePort(platform, mode, reading);
  };
}

// Other gamepads go through the calibration screens, where any button of
// any pad answers "press a button". A press counts on the screen it begins
// on, so the one that ends the first screen does not end the second too,
// nor does a button still held from before the flight.
void AnyButtonAnswers(Run& run) {
  run.sim.sticks.readPort = [held = PageGamepadButtonPressed()](Platform& platform, int16_t mode, bool calibrating,
                                                                GamePortReading& reading) mutable {
    ReadGamePort(platform, mode, reading);
    if (!calibrating) return;
    const bool pressed = PageGamepadButtonPressed();
    const int16_t begun = pressed && !held ? 1 : 0;
    held = pressed;
    reading.Joy1Button1 = reading.Joy2Button1 = begun;
    reading.Joy1Button2 = reading.Joy2Button2 = 0;
  };
}
#endif

// Installs the game port of the backend's devices; found is false when it
// has none. False with a one-line problem when the stick map is unusable.
bool InstallDevices(Run& run, bool& found, [[maybe_unused]] std::string& error) {
  found = false;
  [[maybe_unused]] Simulation& sim = run.sim;
  switch (run.backend) {
    case Backend::kHeadless: return true;  // keys come from the replay
    case Backend::kWindow: {
#ifdef RCSIM_HAVE_WINDOW
      StickOptions options;
      if (!ParseStickOptions(run.commandLine.stickMaps, run.commandLine.sticksAsJoystick, options, error)) {
        return false;
      }
      InstallWindowGamePort(sim.platform, options);
      found = AnyStickConnected();
      if (!found) std::printf("rcsim: no joystick connected: flying with the keyboard\n");
#endif
      return true;
    }
    case Backend::kPage:
#ifdef __EMSCRIPTEN__
      // A replay without readings flies by its keys alone: no calibration
      // screen waits on the page for a gamepad.
      if (run.replaying) return true;
      InstallWebGamePort(sim.platform);  // the page's gamepads, with the calibration screens
      if (PageSticksHaveKnownTravel()) SweepKnownSticks(run);
      else AnyButtonAnswers(run);
      found = true;
#endif
      return true;
  }
  return true;
}

}  // namespace

bool SetUpSticks(Run& run, std::string& error) {
  if (run.sim.sticks.joystickMode <= 0) return true;
  if (run.replaying && run.replay.HasPortReadings()) {
    ReplayReadings(run);
  } else {
    bool found = false;
    if (!InstallDevices(run, found, error)) return false;
    if (!found) {
      run.sim.sticks.joystickMode = 0;
      return true;
    }
  }
  if (OutputFile* recording = OpenOutputFile(run, "record")) RecordReadings(run, *recording);
  return true;
}

bool ListSticks(const CommandLine& commandLine) {
#ifdef RCSIM_HAVE_WINDOW
  StickOptions options;
  std::string error;
  if (!ParseStickOptions(commandLine.stickMaps, commandLine.sticksAsJoystick, options, error)) {
    std::printf("rcsim: %s\n", ControlBytesEscaped(error).c_str());
    return false;
  }
  return PrintStickList(options);
#else
  (void)commandLine;
  std::printf("rcsim: this build has no joystick support\n");
  return false;
#endif
}
