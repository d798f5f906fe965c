// The wiring of the emulated game port when no --stick-map says otherwise,
// the same for every backend. Port axes are numbered Joy1X, Joy1Y, Joy2X,
// Joy2Y (0 to 3), port buttons Joy1Button1, Joy1Button2, Joy2Button1,
// Joy2Button2. A stick argument is 0 for stick 1 (the first two of each)
// and 1 for stick 2 (the last two).
#pragma once

#include <cstddef>

// The gamepad's sticks and buttons by role; each backend has its own
// numbers for them.
enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY };
enum class PadButton { kA, kB, kLeftShoulder, kRightShoulder };

// Stick 1 flies from the first device, stick 2 from the second or, with a
// single device (a transmitter, a gamepad), from the first one too.
std::size_t DefaultStickDevice(int stick, std::size_t deviceCount);

// A gamepad flies RC mode 2: aileron and elevator on the right stick
// (buttons A and right shoulder), rudder and throttle on the left (B and
// left shoulder).
PadAxis DefaultPadAxis(int portAxis);
PadButton DefaultPadButton(int portButton);

// A plain joystick on its own (shared by both sticks, as a transmitter is)
// gives stick 1 axes 0 and 1 and buttons 0 and 1, stick 2 axes 3 (across)
// and 2 (fore-and-aft) and buttons 2 and 3; a joystick that is one stick of
// two gives its axes 0 and 1 and buttons 0 and 1.
int DefaultJoystickAxis(int portAxis, bool sharedDevice);
int DefaultJoystickButton(int portButton, bool sharedDevice);
