#include "platform/web_game_port.h"

#include <cstddef>

namespace {

// The same timer lengths as the desktop's port: 100 polls at one end of an
// axis's travel to 2000 at the other, like a 100k pot on a fast machine.
constexpr uint32_t kShortestTimer = 100;
constexpr uint32_t kLongestTimer = 2000;
constexpr uint32_t kTimerNeverEnds = UINT32_MAX;

// The usual gamepad layout's axes and buttons.
constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3;
constexpr int kButtonA = 0, kButtonB = 1, kLeftShoulder = 4, kRightShoulder = 5;

const PageGamepad* StickGamepad(const std::vector<PageGamepad>& gamepads, int stick) {
  if (gamepads.empty()) return nullptr;
  return stick == 1 && gamepads.size() >= 2 ? &gamepads[1] : &gamepads[0];
}

int SourceAxis(const PageGamepad& pad, int portAxis, bool shared) {
  static const int kPadAxes[4] = {kRightX, kRightY, kLeftX, kLeftY};
  static const int kSharedAxes[4] = {0, 1, 3, 2};  // a transmitter's usual order: aileron, elevator, throttle, rudder
  static const int kOwnAxes[4] = {0, 1, 0, 1};
  if (pad.standardMapping) return kPadAxes[portAxis];
  return shared ? kSharedAxes[portAxis] : kOwnAxes[portAxis];
}

int SourceButton(const PageGamepad& pad, int portButton, bool shared) {
  static const int kPadButtons[4] = {kButtonA, kRightShoulder, kButtonB, kLeftShoulder};
  static const int kSharedButtons[4] = {0, 1, 2, 3};
  static const int kOwnButtons[4] = {0, 1, 0, 1};
  if (pad.standardMapping) return kPadButtons[portButton];
  return shared ? kSharedButtons[portButton] : kOwnButtons[portButton];
}

// Straight through, no dead zone: every step of the stick moves the count.
uint32_t TimerPolls(double position) {
  double travel = (position + 1.0) / 2.0;  // 0 .. 1
  if (!(travel > 0.0)) travel = 0.0;       // also a position that is not a number
  if (travel > 1.0) travel = 1.0;
  return kShortestTimer + static_cast<uint32_t>(travel * (kLongestTimer - kShortestTimer));
}

}  // namespace

void TriggerWebGamePort(WebGamePort& port, const std::vector<PageGamepad>& gamepads) {
  const bool shared = gamepads.size() < 2;
  for (int axis = 0; axis < 4; ++axis) {
    const PageGamepad* pad = StickGamepad(gamepads, axis / 2);
    const int source = pad ? SourceAxis(*pad, axis, shared) : -1;
    port.timerPolls[axis] = pad && source < static_cast<int>(pad->axes.size())
                                ? TimerPolls(pad->axes[static_cast<std::size_t>(source)])
                                : kTimerNeverEnds;
  }
  for (int button = 0; button < 4; ++button) {
    const PageGamepad* pad = StickGamepad(gamepads, button / 2);
    const int source = pad ? SourceButton(*pad, button, shared) : -1;
    port.pressed[button] = pad && source < static_cast<int>(pad->buttons.size()) &&
                           pad->buttons[static_cast<std::size_t>(source)];
  }
  port.pollsSinceTrigger = 0;
}

uint8_t ReadWebGamePortStatus(WebGamePort& port) {
  uint8_t status = 0;
  for (int axis = 0; axis < 4; ++axis) {
    if (port.pollsSinceTrigger < port.timerPolls[axis]) status |= static_cast<uint8_t>(1u << axis);
  }
  for (int button = 0; button < 4; ++button) {
    if (!port.pressed[button]) status |= static_cast<uint8_t>(0x10u << button);
  }
  if (port.pollsSinceTrigger < kTimerNeverEnds) ++port.pollsSinceTrigger;
  return status;
}
