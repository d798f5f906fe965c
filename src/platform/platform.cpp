#include "platform/platform.h"

#include "platform/quoted_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/vga_default_palette.h"

void SetGraphicsMode(Platform& platform) {
  std::memset(platform.screen, 0, sizeof platform.screen);
  LoadVgaDefaultPalette(platform.colourRegisters);
  platform.graphicsMode = true;
  if (platform.hooks.setGraphicsMode) platform.hooks.setGraphicsMode(platform, true);
}

void SetTextMode(Platform& platform) {
  platform.graphicsMode = false;
  if (platform.hooks.setGraphicsMode) platform.hooks.setGraphicsMode(platform, false);
}

void SetColourRegisters(Platform& platform, int first, int count, const uint8_t* triples) {
  // Registers outside 0..255 do not exist; a block reaching past them is cut.
  const int begin = std::max(first, 0);
  const int end = std::min(first + std::max(count, 0), 256);
  if (begin >= end) return;
  std::memcpy(platform.colourRegisters + begin * 3, triples + (begin - first) * 3,
              static_cast<size_t>(end - begin) * 3);
}

void PresentScreen(Platform& platform) {
  if (platform.hooks.present) platform.hooks.present(platform);
}

bool PlatformPlaysSound(const Platform& platform) { return platform.hooks.playSound != nullptr; }

void PlaySound(Platform& platform, const int16_t* samples, int count, int channels) {
  if (platform.hooks.playSound) platform.hooks.playSound(platform, samples, count, channels);
}

bool KeyWaiting(const Platform& platform) { return !platform.consoleInput.empty(); }

uint8_t ReadKey(Platform& platform) {
  if (platform.consoleInput.empty()) return 0;
  const uint8_t code = platform.consoleInput.front();
  platform.consoleInput.pop_front();
  return code;
}

int32_t BiosTicks() {
  // Counted from the first call, so a run never sees the count wrap at midnight.
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  return static_cast<int32_t>(micros * 182 / 10'000'000);  // 18.2 ticks per second
}

void GamePortWrite(Platform& platform, uint8_t value) {
  if (platform.hooks.gamePortWrite) platform.hooks.gamePortWrite(platform, value);
}

uint8_t GamePortRead(Platform& platform) {
  if (platform.hooks.gamePortRead) return platform.hooks.gamePortRead(platform);
  return 0xF0;
}

std::vector<std::string> FindFiles(const std::string& prefix, const std::string& suffix) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(".", ec);
  for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;  // an entry that cannot be examined is skipped, not the search
    if (!it->is_regular_file(entryError)) continue;
    const std::string name = it->path().filename().string();
    // The pattern PREFIX*SUFFIX: the two ends must not overlap.
    if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix)) {
      names.push_back(name);
    }
  }
  if (ec) {  // an unlistable folder is not a world without scenery
    std::error_code ignored;
    FatalExit("rcsim: " + std::filesystem::current_path(ignored).string() +
              ": cannot list the data folder: " + ec.message() + "\n");
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
FatalHandler fatalHandler = nullptr;
}  // namespace

void SetFatalHandler(FatalHandler handler) { fatalHandler = handler; }

void FatalExit(const std::string& message) {
  // One line, whatever the names in it hold.
  const bool ended = !message.empty() && message.back() == '\n';
  const std::string line =
      ControlBytesEscaped(std::string_view(message).substr(0, message.size() - (ended ? 1 : 0))) + "\n";
  if (fatalHandler) {
    fatalHandler(line);
    std::abort();  // a handler that returns breaks the promise of [[noreturn]]
  }
  // Standard output may be what failed (a reader that closed its pipe);
  // then the line goes to standard error rather than nowhere.
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  std::exit(1);
}
