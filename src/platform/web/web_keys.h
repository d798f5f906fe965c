// What a key press on the page means to the simulated PC's console: the
// key's own character for printable keys (so case and keyboard layout hold),
// Esc and Enter as their codes, the cursor keys and the keypad centre as
// extended keys (0 then the scan code).
#pragma once

#include <cstdint>

struct ConsoleKey {
  uint8_t codes[2] = {};
  int count = 0;  // 0: the key means nothing to the console and stays with the browser
};

// key is the DOM KeyboardEvent.key value. Keys pressed with Ctrl, Alt or
// Meta belong to the browser (reload, tabs, shortcuts).
ConsoleKey ConsoleKeyFor(const char* key, bool ctrl, bool alt, bool meta);
