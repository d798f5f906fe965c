#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/console_keys.h"

namespace {

ConsoleKey Ordinary(uint8_t code) { return {{code, 0}, 1}; }
ConsoleKey Extended(uint8_t scanCode) { return {{0, scanCode}, 2}; }

struct NamedKey {
  const char* name;
  ConsoleKey key;
};

// The keypad's arrows arrive as the arrow keys while NumLock is off, and its
// centre key as "Clear"; with NumLock on they type digits.
const NamedKey kNamedKeys[] = {
    {"Escape", Ordinary(kKeyEsc)},      {"Enter", Ordinary(kKeyEnter)},         {"ArrowUp", Extended(kScanUp)},
    {"ArrowLeft", Extended(kScanLeft)}, {"Clear", Extended(kScanCentre)},       {"ArrowRight", Extended(kScanRight)},
    {"ArrowDown", Extended(kScanDown)}, {"Backspace", Ordinary(kKeyBackspace)},
};

}  // namespace

ConsoleKey ConsoleKeyFor(const char* key, bool ctrl, bool alt, bool meta) {
  if (ctrl || alt || meta) return {};
  // One printable ASCII character: the console knows nothing beyond ASCII.
  const auto first = static_cast<unsigned char>(key[0]);
  if (first >= 0x20 && first < 0x7F && key[1] == '\0') return Ordinary(first);
  for (const NamedKey& named : kNamedKeys) {
    if (std::strcmp(key, named.name) == 0) return named.key;
  }
  return {};
}
