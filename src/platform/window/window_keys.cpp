/*
 * Turns SDL key-down events into window commands or console codes, and text input into console
 * bytes. Keys that type printable text come out of InterpretKeyDown as kNone and reach the console
 * through PushTextInput instead. The keypad digits can take either path, which givesWayToText
 * marks.
 */
#include "platform/window/window_keys.h"

#include <SDL.h>

#include "platform/console_keys.h"

namespace {

// The leading 0 is a code in its own right, so count gives the length.
KeyMeaning Extended(uint8_t scanCode) { return {WindowCommand::kConsoleKey, {0, scanCode}, 2}; }

// 0 means "not a keypad cursor key"; InterpretKeyDown relies on that.
uint8_t KeypadScanCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8: return kScanUp;
    case SDLK_KP_4: return kScanLeft;
    case SDLK_KP_5: return kScanCentre;
    case SDLK_KP_6: return kScanRight;
    case SDLK_KP_2: return kScanDown;
    default: return 0;
  }
}

}  // namespace

KeyMeaning InterpretKeyDown(int32_t sym, uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  // Tested before the switch, which would otherwise turn Alt+Enter into a plain Enter.
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    return {WindowCommand::kToggleFullscreen, {}, 0};
  }
  if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) return {WindowCommand::kScreenshot, {}, 0};
  if (sym == SDLK_F9 || sym == SDLK_AUDIOMUTE) return {WindowCommand::kToggleMute, {}, 0};
  switch (sym) {
    case SDLK_ESCAPE: return {WindowCommand::kConsoleKey, {kKeyEsc, 0}, 1};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {WindowCommand::kConsoleKey, {kKeyEnter, 0}, 1};       // text input never carries it
    case SDLK_BACKSPACE: return {WindowCommand::kConsoleKey, {kKeyBackspace, 0}, 1};  // nor this
    case SDLK_UP: return Extended(kScanUp);
    case SDLK_LEFT: return Extended(kScanLeft);
    case SDLK_RIGHT: return Extended(kScanRight);
    case SDLK_DOWN: return Extended(kScanDown);
    case SDLK_CLEAR: return Extended(kScanCentre);  // how some systems name the keypad 5 without NumLock
    default: break;
  }
  const uint8_t keypad = KeypadScanCode(sym);
  // Letters and other unlisted keys end here with count 0.
  if (keypad == 0) return {};
  KeyMeaning meaning = Extended(keypad);
  meaning.givesWayToText = true;
  return meaning;
}

void PushTextInput(const char* utf8, std::deque<uint8_t>& consoleInput) {
  // The console of the simulated PC knows ASCII; other characters have no command.
  for (const char* c = utf8; *c != '\0'; ++c) {
    const auto code = static_cast<unsigned char>(*c);
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so é (C3 A9) adds nothing.
    if (code >= 0x20 && code < 0x7F) consoleInput.push_back(code);
  }
}
