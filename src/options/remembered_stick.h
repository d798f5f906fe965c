// What the settings file remembers of a stick's last calibration: the
// counts of its two axes at the ends of their travel and centred, and the
// device that drove it. As text: six counts and the device's name,
// "100 120 2000 1980 1050 1040 USB Radio Joystick".
#pragma once

#include <cstdint>
#include <string>

struct RememberedStick {
  int16_t low[2] = {};  // across, fore and aft
  int16_t high[2] = {};
  int16_t centre[2] = {};
  std::string device;
};

// False with a one-line problem (without the option's name) when text is not that form.
bool ParseRememberedStick(const std::string& text, RememberedStick& stick, std::string& problem);

std::string RememberedStickText(const RememberedStick& stick);
