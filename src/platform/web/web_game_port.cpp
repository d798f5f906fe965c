/*
 * Latches the page's gamepads into the port's timers and buttons at a trigger write, and answers
 * status reads from that latch alone. A trigger picks a gamepad for each half of the port, maps
 * the port's axis or button number to one of the gamepad's, and stores poll counts and pressed
 * states. Movement after a trigger therefore shows only after the next one. The caller chooses the
 * list of gamepads: port.held is not looked at here.
 */
#include "platform/web/web_game_port.h"

#include <cstddef>

#include "platform/default_wiring.h"

namespace {

// The usual gamepad layout's numbers for the roles, in PadAxis and PadButton order.
constexpr int kStandardAxes[4] = {0, 1, 2, 3};     // left x, left y, right x, right y
constexpr int kStandardButtons[4] = {0, 1, 4, 5};  // A, B, left shoulder, right shoulder
constexpr std::size_t kStandardButtonCount = 17;   // buttons of the usual layout

// The pointer goes into the caller's vector, so it holds only while that vector is unchanged.
const PageGamepad* StickGamepad(const std::vector<PageGamepad>& gamepads, int stick) {
  if (gamepads.empty()) return nullptr;
  return &gamepads[DefaultStickDevice(stick, gamepads.size())];
}

// shared matters only without the standard mapping; a standard gamepad is wired by role however
// many are connected.
int SourceAxis(const PageGamepad& pad, int portAxis, bool shared) {
  if (pad.standardMapping) return kStandardAxes[static_cast<int>(DefaultPadAxis(portAxis))];
  return DefaultJoystickAxis(portAxis, shared);
}

int SourceButton(const PageGamepad& pad, int portButton, bool shared) {
  if (pad.standardMapping) return kStandardButtons[static_cast<int>(DefaultPadButton(portButton))];
  return DefaultJoystickButton(portButton, shared);
}

// Position 0 gives travel 0.5, so 524288 of 1048576 steps; positions outside -1 to 1 are held at
// the ends.
uint32_t TimerPolls(double position) {
  double travel = (position + 1.0) / 2.0;  // 0 .. 1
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
    // The null test comes first, so the -1 is never an index; an axis number beyond the gamepad's
    // list leaves the timer running for good.
    port.timers.timerPolls[axis] = pad && source < static_cast<int>(pad->axes.size())
                                       ? TimerPolls(pad->axes[static_cast<std::size_t>(source)])
                                       : kTimerNeverEnds;
  }
  for (int button = 0; button < 4; ++button) {
    const PageGamepad* pad = StickGamepad(gamepads, button / 2);
    const int source = pad ? SourceButton(*pad, button, shared) : -1;
    port.timers.pressed[button] =
        pad && source < static_cast<int>(pad->buttons.size()) && pad->buttons[static_cast<std::size_t>(source)];
  }
  port.timers.pollsSinceTrigger = 0;
}

uint8_t ReadWebGamePortStatus(WebGamePort& port) { return ReadPortStatus(port.timers); }

std::vector<PageGamepad> FullSweepAndCentring() {
  std::vector<PageGamepad> sweep;
  for (const PadButton role : {PadButton::kA, PadButton::kB}) {
    const int button = kStandardButtons[static_cast<int>(role)];
    for (const double position : {-1.0, 1.0, 0.0}) {
      PageGamepad pad;
      pad.standardMapping = true;
      pad.axes.assign(4, position);
      pad.buttons.assign(kStandardButtonCount, false);
      // The exact comparison works because position comes from the literals above: entry 2 presses
      // button 0, entry 5 button 1.
      if (position == 0.0) pad.buttons[static_cast<std::size_t>(button)] = true;
      sweep.push_back(pad);
    }
  }
  return sweep;
}
