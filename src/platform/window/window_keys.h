// What a key press in the window means: console codes for the simulated PC,
// or one of the window's own commands, which the simulation never sees.
#pragma once

#include <cstdint>
#include <deque>

enum class WindowCommand { kNone, kConsoleKey, kToggleFullscreen, kScreenshot, kToggleMute };

struct KeyMeaning {
  WindowCommand command = WindowCommand::kNone;
  uint8_t codes[2] = {};  // the console codes of a kConsoleKey: Esc alone, extended keys as 0 then scan code
  int count = 0;
  // The keypad's digit keys are cursor keys with NumLock off and type digits
  // with it on. Which one a press was shows by whether its text follows the
  // key event; a press that types text is taken as that text only.
  bool givesWayToText = false;
};

// Printable characters come from text input, not from here, so that case
// and keyboard layout are right and no key is taken twice.
// sym and modifiers are the SDL key code and modifier state of a key-down event.
KeyMeaning InterpretKeyDown(int32_t sym, uint16_t modifiers);

// The printable ASCII characters of a text input event, as their console codes.
void PushTextInput(const char* utf8, std::deque<uint8_t>& consoleInput);
