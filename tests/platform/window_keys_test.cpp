/*
 * Checks the two halves of keyboard input separately, without a window or an event queue. A table
 * of key presses goes through InterpretKeyDown, which answers with a window command and the bytes
 * meant for the console. Typed text goes through PushTextInput, which appends to the console
 * queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/window_keys.h"

namespace {

struct KeyCase {
  SDL_Keycode sym;
  uint16_t mod;
  WindowCommand command;
  std::vector<uint8_t> codes;
  // True in the table for the keypad digits alone: the same press may also arrive as text, and
  // then the digit counts instead of these codes. The arrow keys give the same codes but leave
  // this false.
  bool givesWayToText = false;
};

TEST(WindowKeys, SpecialKeysBecomeConsoleCodesAndWindowKeysStayInTheWindow) {
  const KeyCase cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, WindowCommand::kConsoleKey, {27}},
      {SDLK_UP, KMOD_NONE, WindowCommand::kConsoleKey, {0, 72}},
      {SDLK_LEFT, KMOD_SHIFT, WindowCommand::kConsoleKey, {0, 75}},
      {SDLK_RIGHT, KMOD_NONE, WindowCommand::kConsoleKey, {0, 77}},
      {SDLK_DOWN, KMOD_NUM, WindowCommand::kConsoleKey, {0, 80}},
      {SDLK_KP_8, KMOD_NONE, WindowCommand::kConsoleKey, {0, 72}, true},
      {SDLK_KP_4, KMOD_NONE, WindowCommand::kConsoleKey, {0, 75}, true},
      {SDLK_KP_5, KMOD_NONE, WindowCommand::kConsoleKey, {0, 76}, true},
      {SDLK_KP_6, KMOD_NONE, WindowCommand::kConsoleKey, {0, 77}, true},
      {SDLK_KP_2, KMOD_NONE, WindowCommand::kConsoleKey, {0, 80}, true},
      {SDLK_y, KMOD_SHIFT, WindowCommand::kNone, {}},  // printable keys come only as text
      {SDLK_a, KMOD_NONE, WindowCommand::kNone, {}},
      {SDLK_F11, KMOD_NONE, WindowCommand::kToggleFullscreen, {}},
      {SDLK_RETURN, KMOD_LALT, WindowCommand::kToggleFullscreen, {}},
      {SDLK_RETURN, KMOD_NONE, WindowCommand::kConsoleKey, {13}},  // skips a calibration screen
      {SDLK_KP_ENTER, KMOD_NONE, WindowCommand::kConsoleKey, {13}},
      {SDLK_F12, KMOD_NONE, WindowCommand::kScreenshot, {}},
      {SDLK_PRINTSCREEN, KMOD_NONE, WindowCommand::kScreenshot, {}},
      {SDLK_F9, KMOD_NONE, WindowCommand::kToggleMute, {}},
      {SDLK_AUDIOMUTE, KMOD_NONE, WindowCommand::kToggleMute, {}},
  };
  for (const KeyCase& c : cases) {
    const KeyMeaning meaning = InterpretKeyDown(c.sym, c.mod);
    EXPECT_EQ(meaning.command, c.command) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    // Only the first count bytes of codes carry meaning, so the range stops there; a window
    // command must give a count of 0.
    EXPECT_EQ(std::vector<uint8_t>(meaning.codes, meaning.codes + meaning.count), c.codes) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(meaning.givesWayToText, c.givesWayToText) << SDL_GetKeyName(c.sym);
  }
}

TEST(WindowKeys, TextInputGivesItsAsciiCharactersInOrder) {
  std::deque<uint8_t> console;
  PushTextInput("Yy+", console);
  // Both UTF-8 bytes of the umlaut are dropped while the '-' after them is kept. The queue still
  // holds the first call's text, so the result also shows that new characters go to the back.
  PushTextInput("\xC3\xA4-", console);  // a-umlaut has no console command here
  EXPECT_EQ(std::vector<uint8_t>(console.begin(), console.end()), (std::vector<uint8_t>{'Y', 'y', '+', '-'}));
}

}  // namespace
