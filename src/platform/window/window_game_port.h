// The PC game port at 201h, emulated from SDL joysticks, gamepads and USB
// RC transmitters: each axis timer runs for a number of polls that grows
// with the stick's position, and a pressed button pulls its bit low.
// SDL stays behind this header.
#pragma once

#include <string>

#include "platform/stick_options.h"

struct Platform;

// Sets the game-port hooks (and the hooks' state) of the platform. Devices
// plugged in or pulled out later are picked up at the next trigger write.
void InstallWindowGamePort(Platform& platform, const StickOptions& options);

// The name of the device that drives stick 1 or 2 (its X axis) as wired
// now, or "" when none does.
std::string StickDeviceName(const Platform& platform, int stick);

// Is any joystick device connected now.
bool AnyStickConnected();

// --list-sticks: the devices with their axes and buttons, and which port
// axis and button each one drives. False when SDL's joystick support cannot start.
bool PrintStickList(const StickOptions& options);
