/*
 * Splits the console's waiting codes in one pass: presses of rewind and pause are counted and
 * taken out, while the others stay in their order and flags note which kinds of key are among
 * them.
 */
#include "run/run_keys.h"

#include <cstring>

#include "sim/keyboard.h"

namespace {

bool IsFlightKey(uint8_t code) {
  static const char kFlightKeys[] = {
      kKeyPlus,         kKeyMinus, kKeyEyeUp,       kKeyEyeDown,    kKeyAutoLevel, kKeyThrottleUp,
      kKeyThrottleDown, kKeyReset, kKeyRudderRight, kKeyRudderLeft, '\0'};
  // strchr also matches the closing zero of the list, so code 0 is ruled out first.
  return code != 0 && std::strchr(kFlightKeys, code) != nullptr;
}

}  // namespace

RunKeysTaken TakeRunKeys(std::deque<uint8_t>& waiting) {
  RunKeysTaken taken;
  std::deque<uint8_t> left;
  for (size_t i = 0; i < waiting.size(); ++i) {
    const uint8_t code = waiting[i];
    if (code == kKeyExtended) {  // the cursor keys and the keypad: flight keys, with their scan code
      left.push_back(code);
      // The scan code goes along with its prefix unexamined, so an extended key's 80 is not taken
      // for a 'P'.
      if (i + 1 < waiting.size()) left.push_back(waiting[++i]);
      taken.flightKey = true;
    } else if (code == kKeyRewind) {
      ++taken.rewinds;
    } else if (code == kKeyPause || code == kKeyPauseShifted) {
      ++taken.pauses;
    } else {
      left.push_back(code);
      taken.flightKey = taken.flightKey || IsFlightKey(code);
      taken.zoomKey = taken.zoomKey || code == kKeyPlus || code == kKeyMinus;
      taken.esc = taken.esc || code == kKeyEsc;
    }
  }
  waiting.swap(left);
  return taken;
}
