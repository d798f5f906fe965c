/*
 * Fixed tables route the emulated game port to real devices, without state or range checks: a port
 * index outside 0 to 3 would read past its table.
 */
#include "platform/default_wiring.h"

std::size_t DefaultStickDevice(int stick, std::size_t deviceCount) { return stick == 1 && deviceCount >= 2 ? 1 : 0; }

PadAxis DefaultPadAxis(int portAxis) {
  static const PadAxis kAxes[4] = {PadAxis::kRightX, PadAxis::kRightY, PadAxis::kLeftX, PadAxis::kLeftY};
  return kAxes[portAxis];
}

PadButton DefaultPadButton(int portButton) {
  static const PadButton kButtons[4] = {PadButton::kA, PadButton::kRightShoulder, PadButton::kB,
                                        PadButton::kLeftShoulder};
  return kButtons[portButton];
}

int DefaultJoystickAxis(int portAxis, bool sharedDevice) {
  // A transmitter's usual order: aileron, elevator, throttle, rudder.
  static const int kSharedAxes[4] = {0, 1, 3, 2};
  // Ports 2 and 3 start again at 0 because they count within stick 2's own device: port 3 reads
  // axis 1 here, but axis 2 when shared.
  static const int kOwnAxes[4] = {0, 1, 0, 1};
  return sharedDevice ? kSharedAxes[portAxis] : kOwnAxes[portAxis];
}

int DefaultJoystickButton(int portButton, bool sharedDevice) {
  static const int kSharedButtons[4] = {0, 1, 2, 3};
  static const int kOwnButtons[4] = {0, 1, 0, 1};
  return sharedDevice ? kSharedButtons[portButton] : kOwnButtons[portButton];
}
