/*
 * Decides where stick readings come from and attaches the recorder to them. A replay with port
 * readings comes first, then headless runs drop to the keyboard, and otherwise the window's
 * devices are used if the build has them. Both hooks hold a reference to the simulator, so it must
 * outlive them and stay at the same address.
 */
#include "shell/stick_setup.h"

#include <cstdio>

#include "shell/simulator.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window_game_port.h"
#endif

namespace {

void ReplayReadings(Simulator& sim) {
  sim.sticks.readPort = [&sim](Platform& platform, int16_t, GamePortReading& reading) {
    Replay& replay = sim.replay;
    // Calibration readings are used up in file order, while flight readings are looked up by
    // frame. A frame with no entry leaves the caller's reading untouched.
    if (sim.calibrating) {
      if (replay.nextCalibrationReading < replay.calibrationReadings.size()) {
        reading = replay.calibrationReadings[replay.nextCalibrationReading++];
      } else {
        // A recording stops where the pilot skipped a stick with Enter (and a
        // hand-written replay may hold no calibration at all): skip it here too.
        platform.consoleInput.push_back(13);
      }
      return;
    }
    auto found = replay.frameReadings.find(sim.frameCounter);
    if (found != replay.frameReadings.end()) reading = found->second;
  };
}

void RecordReadings(Simulator& sim) {
  sim.sticks.onReading = [&sim](const GamePortReading& reading, bool calibrating) {
    // Flight readings are stamped with the same frameCounter that ReplayReadings looks up, so each
    // returns on its own frame.
    if (calibrating) RecordCalibrationReading(sim.recorder, reading);
    else RecordFrameReading(sim.recorder, sim.frameCounter, reading);
  };
}

}  // namespace

void SetUpSticks(Simulator& sim) {
  if (sim.sticks.JoystickMode <= 0) return;
  if (sim.replaying && sim.replay.HasPortReadings()) {
    ReplayReadings(sim);
  } else if (sim.commandLine.headless) {
    sim.sticks.JoystickMode = 0;  // no devices without a window; keys come from the replay
    return;
  } else {
#ifdef RCSIM_HAVE_WINDOW
    StickOptions options;
    std::string error;
    if (!ParseStickOptions(sim.commandLine.stickMaps, sim.commandLine.sticksAsJoystick, options, error)) {
      std::printf("rcsim: %s\n", error.c_str());
      std::exit(1);
    }
    InstallWindowGamePort(sim.platform, options);
    if (!AnyStickConnected()) {
      std::printf("rcsim: no joystick connected: flying with the keyboard\n");
      sim.sticks.JoystickMode = 0;
      return;
    }
#else
    sim.sticks.JoystickMode = 0;
    return;
#endif
  }
  // Reached only when there is a source of readings; the keyboard fallbacks above return before
  // it.
  if (sim.recorder.file) RecordReadings(sim);
}

bool ListSticks(const CommandLine& commandLine) {
#ifdef RCSIM_HAVE_WINDOW
  StickOptions options;
  std::string error;
  if (!ParseStickOptions(commandLine.stickMaps, commandLine.sticksAsJoystick, options, error)) {
    std::printf("rcsim: %s\n", error.c_str());
    return false;
  }
  return PrintStickList(options);
#else
  (void)commandLine;
  std::printf("rcsim: this build has no joystick support\n");
  return false;
#endif
}
