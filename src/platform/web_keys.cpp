#include "platform/web_keys.h"

#include <cstring>

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

ConsoleKey Ordinary(uint8_t code) { return {{code, 0}, 1}; }
ConsoleKey Extended(uint8_t scanCode) { return {{0, scanCode}, 2}; }

struct NamedKey {
  const char* name;
  ConsoleKey key;
};

// The keypad's arrows arrive as the arrow keys while NumLock is off, and its
// centre key as "Clear"; with NumLock on they type digits.
const NamedKey kNamedKeys[] = {
    {"Escape", Ordinary(kEsc)},  {"Enter", Ordinary(kEnter)},   {"ArrowUp", Extended(72)},
    {"ArrowLeft", Extended(75)}, {"Clear", Extended(76)},       {"ArrowRight", Extended(77)},
    {"ArrowDown", Extended(80)},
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
