// The PC game port at 201h, emulated from the page's gamepads (the browser's
// Gamepad API) the way the desktop emulates it from SDL devices: each axis
// timer runs for a number of polls that grows with the stick's position, an
// axis with nothing behind it never times out, and a pressed button pulls
// its bit low.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/port_timers.h"

// One connected gamepad as the page sees it at a trigger write.
struct PageGamepad {
  bool standardMapping = false;  // the browser knows it as a gamepad with the usual layout
  std::vector<double> axes;      // -1 .. 1, up and left negative
  std::vector<bool> buttons;     // pressed
};

struct WebGamePort {
  PortTimers timers;  // latched at each trigger write
  // While set, trigger writes read this gamepad instead of the page's.
  std::optional<PageGamepad> held;
};

// Stick 1 flies from the first gamepad, stick 2 from the second or, with a
// single one (a transmitter, a gamepad), from the first one too. A gamepad
// of the usual layout flies RC mode 2: right stick and buttons A and right
// shoulder are stick 1, left stick and buttons B and left shoulder stick 2.
// Any other device on its own gives stick 1 axes 0 and 1 and buttons 0 and
// 1, stick 2 axes 3 (across) and 2 (fore-and-aft) and buttons 2 and 3.

// The trigger write: the four timers start from the gamepads' positions now.
void TriggerWebGamePort(WebGamePort& port, const std::vector<PageGamepad>& gamepads);

// A status read: bits 0-3 set while their timers run, bits 4-7 clear while
// their buttons are held. Each read is one poll.
uint8_t ReadWebGamePortStatus(WebGamePort& port);

// What a full sweep and centring of a gamepad of the usual layout gives the
// calibration screens, one position per read: every axis at one end, then
// at the other, then centred with stick 1's button A; the same again ending
// with stick 2's button B. Sticks whose travel the page knows (its thumb
// sticks) are calibrated by it instead of by the pilot.
std::vector<PageGamepad> FullSweepAndCentring();
