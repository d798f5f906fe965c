// Which device axis and button drives each axis and button of the emulated
// game port: the defaults, and the --stick-map text that overrides them.
// No backend's library is needed to read it, so every backend can use it.
#pragma once

#include <string>
#include <vector>

// Where one port axis or button is taken from. -1 means the default. A
// device named by its name is found wherever the backend counts it, so the wiring
// holds when a transmitter is plugged into another port or a gamepad is
// connected second; of two devices of that name the first is taken.
struct PortAxisChoice {
  int device = -1;         // index in the backend's device order, as --list-sticks shows it
  std::string deviceName;  // the device's name as the backend reports it; empty: by index
  int axis = -1;           // gamepad axis for a device read as gamepad, else raw joystick axis
  bool reversed = false;   // servo reversing: the count falls as the stick rises
};

struct PortButtonChoice {
  int device = -1;
  std::string deviceName;
  int button = -1;
};

// Port axes in the order Joy1X, Joy1Y, Joy2X, Joy2Y; buttons Joy1Button1,
// Joy1Button2, Joy2Button1, Joy2Button2.
//
// What a choice left at -1 takes is the default wiring (default_wiring.h).
struct StickOptions {
  PortAxisChoice axes[4];
  PortButtonChoice buttons[4];
  bool sticksAsJoystick = false;  // read every device as a plain joystick, raw axes
};

// maps: --stick-map values, applied in order, each a comma-separated list of
// NAME=SOURCE. Axis names Joy1X, Joy1Y, Joy2X, Joy2Y take [DEVICE:][-]AXIS,
// or "-" alone to reverse the default axis; button names Joy1Button1,
// Joy1Button2, Joy2Button1, Joy2Button2 take [DEVICE:]BUTTON. DEVICE is an
// index or a device's name (everything before the last colon, matched
// without regard to case). Fails with a one-line reason.
bool ParseStickOptions(const std::vector<std::string>& maps, bool sticksAsJoystick, StickOptions& options,
                       std::string& error);
