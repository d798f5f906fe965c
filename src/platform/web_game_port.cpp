/*
 * Converts gamepad positions and buttons into the port's latched timer state at a trigger write,
 * which later status reads count down. Each of the four port axes and buttons finds its gamepad by
 * stick, then its source number through small tables chosen by layout and by whether both sticks
 * share one device. All the wiring is in those tables, so a change there changes which control
 * flies what. Nothing is read from the gamepads between triggers.
 */
#include "platform/web_game_port.h"

#include <cstddef>

namespace {

// The usual gamepad layout's axes and buttons.
constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3;
constexpr int kButtonA = 0, kButtonB = 1, kLeftShoulder = 4, kRightShoulder = 5;
constexpr std::size_t kStandardButtons = 17;

const PageGamepad* StickGamepad(const std::vector<PageGamepad>& gamepads, int stick) {
  if (gamepads.empty()) return nullptr;
  // stick counts from 0, so only stick 1 with two or more gamepads takes the second; a third
  // gamepad is not used.
  return stick == 1 && gamepads.size() >= 2 ? &gamepads[1] : &gamepads[0];
}

// Port axis 2 reads axis 0 of a standard gamepad, axis 3 of a shared device of another layout, and
// axis 0 of a second device of its own.
int SourceAxis(const PageGamepad& pad, int portAxis, bool shared) {
  static const int kPadAxes[4] = {kRightX, kRightY, kLeftX, kLeftY};
  static const int kSharedAxes[4] = {0, 1, 3, 2};  // a transmitter's usual order: aileron, elevator, throttle, rudder
  static const int kOwnAxes[4] = {0, 1, 0, 1};
  if (pad.standardMapping) return kPadAxes[portAxis];
  return shared ? kSharedAxes[portAxis] : kOwnAxes[portAxis];
}

// The tables are indexed by port button, two to a stick: on a standard gamepad port button 1 reads
// button 5 and port button 2 reads button 1.
int SourceButton(const PageGamepad& pad, int portButton, bool shared) {
  static const int kPadButtons[4] = {kButtonA, kRightShoulder, kButtonB, kLeftShoulder};
  static const int kSharedButtons[4] = {0, 1, 2, 3};
  static const int kOwnButtons[4] = {0, 1, 0, 1};
  if (pad.standardMapping) return kPadButtons[portButton];
  return shared ? kSharedButtons[portButton] : kOwnButtons[portButton];
}

uint32_t TimerPolls(double position) {
  double travel = (position + 1.0) / 2.0;  // 0 .. 1
  // The negated test matters: a NaN fails every comparison, so travel <= 0.0 would let it through
  // to the integer conversion, which is undefined for it.
  if (!(travel > 0.0)) travel = 0.0;       // also a position that is not a number
  if (travel > 1.0) travel = 1.0;
  constexpr uint32_t kSteps = 1u << 20;  // finer than any gamepad reports
  return TimerPollsAlong(static_cast<uint32_t>(travel * kSteps), kSteps);
}

}  // namespace

void TriggerWebGamePort(WebGamePort& port, const std::vector<PageGamepad>& gamepads) {
  const bool shared = gamepads.size() < 2;
  for (int axis = 0; axis < 4; ++axis) {
    const PageGamepad* pad = StickGamepad(gamepads, axis / 2);
    const int source = pad ? SourceAxis(*pad, axis, shared) : -1;
    port.timers.timerPolls[axis] = pad && source < static_cast<int>(pad->axes.size())
                                ? TimerPolls(pad->axes[static_cast<std::size_t>(source)])
                                : kTimerNeverEnds;
  }
  for (int button = 0; button < 4; ++button) {
    const PageGamepad* pad = StickGamepad(gamepads, button / 2);
    const int source = pad ? SourceButton(*pad, button, shared) : -1;
    // A missing gamepad or a button number past its list counts as not pressed.
    port.timers.pressed[button] = pad && source < static_cast<int>(pad->buttons.size()) &&
                           pad->buttons[static_cast<std::size_t>(source)];
  }
  // Restarts the count that status reads advance, so the new timers run from their beginning.
  port.timers.pollsSinceTrigger = 0;
}

uint8_t ReadWebGamePortStatus(WebGamePort& port) { return ReadPortStatus(port.timers); }

std::vector<PageGamepad> FullSweepAndCentring() {
  std::vector<PageGamepad> sweep;
  for (const int button : {kButtonA, kButtonB}) {
    for (const double position : {-1.0, 1.0, 0.0}) {
      PageGamepad pad;
      pad.standardMapping = true;
      pad.axes.assign(4, position);
      pad.buttons.assign(kStandardButtons, false);
      if (position == 0.0) pad.buttons[static_cast<std::size_t>(button)] = true;
      sweep.push_back(pad);
    }
  }
  return sweep;
}
