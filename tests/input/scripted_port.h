// A game port whose axis timers run for set numbers of polls and whose
// buttons are held down over set stretches of polls, counting what the
// reader does to it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kTimerNeverEnds = 1 << 30;

struct ScriptedPort {
  int timerPolls[4] = {0, 0, 0, 0};
  // Button b is down at polls pressedFrom[b] .. pressedUntil[b] - 1 of each read.
  int pressedFrom[4] = {0, 0, 0, 0};
  int pressedUntil[4] = {0, 0, 0, 0};
  int writes = 0;
  int lastWritten = -1;
  int pollsOfLastRead = 0;  // polls since the last trigger write
};

inline void InstallScriptedPort(Platform& platform, ScriptedPort& port) {
  platform.hooks.portState = std::shared_ptr<void>(std::shared_ptr<void>(), &port);  // not owned
  platform.hooks.gamePortWrite = [](Platform& p, uint8_t value) {
    auto& scripted = *static_cast<ScriptedPort*>(p.hooks.portState.get());
    ++scripted.writes;
    scripted.lastWritten = value;
    scripted.pollsOfLastRead = 0;
  };
  platform.hooks.gamePortRead = [](Platform& p) -> uint8_t {
    auto& scripted = *static_cast<ScriptedPort*>(p.hooks.portState.get());
    const int poll = scripted.pollsOfLastRead++;
    uint8_t status = 0;
    for (int axis = 0; axis < 4; ++axis) {
      if (poll < scripted.timerPolls[axis]) status |= static_cast<uint8_t>(1 << axis);
    }
    for (int button = 0; button < 4; ++button) {
      const bool down = poll >= scripted.pressedFrom[button] && poll < scripted.pressedUntil[button];
      if (!down) status |= static_cast<uint8_t>(0x10 << button);
    }
    return status;
  };
}
