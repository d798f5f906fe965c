// The stand-in for the PC: the few services of the machine that the
// simulator uses, and nothing else of SDL or the operating system.
// A backend (window, headless, browser) fills in the hooks.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kScreenBytes = kScreenWidth * kScreenHeight;
constexpr int kColourRegisterBytes = 256 * 3;

struct Platform;

// What differs between backends. Every hook may be null, meaning "nothing to do".
// The backend's and the game port's own state live here, owned by the
// platform, so that every simulator has its own.
struct PlatformHooks {
  std::shared_ptr<void> displayState;  // the window's or the page's, for the display hooks
  std::shared_ptr<void> portState;     // the game port's, for the port hooks
  // Mode 13h on (open the window) or back to text mode (close it).
  void (*setGraphicsMode)(Platform& platform, bool graphics) = nullptr;
  // The screen has been written (frame copy, calibration pass): show it,
  // collect input events into the console buffer, keep the pace.
  void (*present)(Platform& platform) = nullptr;
  // Game port 201h: a write starts the axis timers, a read gives the status byte.
  void (*gamePortWrite)(Platform& platform, uint8_t value) = nullptr;
  uint8_t (*gamePortRead)(Platform& platform) = nullptr;
  // Audio out: one frame's count sample frames (16-bit, 44100 Hz, channels 1 or 2 interleaved) to be heard.
  // Must not block.
  void (*playSound)(Platform& platform, const int16_t* samples, int count, int channels) = nullptr;
};

struct Platform {
  uint8_t screen[kScreenBytes] = {};                   // VGA memory at A000h
  uint8_t colourRegisters[kColourRegisterBytes] = {};  // 6-bit R, G, B per register
  bool graphicsMode = false;
  std::deque<uint8_t> consoleInput;  // console codes waiting, extended keys as 0 then scan code
  PlatformHooks hooks;
};

// Video mode: the mode set clears the screen and loads the default colours.
void SetGraphicsMode(Platform& platform);
void SetTextMode(Platform& platform);

// Colour registers first .. first + count - 1 from 6-bit triples.
void SetColourRegisters(Platform& platform, int first, int count, const uint8_t* triples);

// Hand the screen to the backend (see PlatformHooks::present).
void PresentScreen(Platform& platform);

// Audio out: whether the backend has a device to play on, and hand it samples.
bool PlatformPlaysSound(const Platform& platform);
void PlaySound(Platform& platform, const int16_t* samples, int count, int channels);

// Console keyboard: is a code waiting; take one without waiting (0 when none).
bool KeyWaiting(const Platform& platform);
uint8_t ReadKey(Platform& platform);

// BIOS tick count stand-in: ticks of 1/18.2 s from a monotonic clock.
int32_t BiosTicks();

// Game port 201h. Without a backend hook the port reads 0xF0: timers
// finished, buttons up.
void GamePortWrite(Platform& platform, uint8_t value);
uint8_t GamePortRead(Platform& platform);

// Directory search: ordinary files of the current directory whose names
// start with prefix and end with suffix (case as given), sorted by name.
// A folder that cannot be listed is fatal.
std::vector<std::string> FindFiles(const std::string& prefix, const std::string& suffix);

// A fatal condition: print the line (as given, its line end included) on
// standard output and end the program with status 1.
[[noreturn]] void FatalExit(const std::string& line);

// Where FatalExit sends its line instead. The handler must not return
// (a fuzz harness throws its own exception to get back to its driver);
// nullptr restores the default: print and exit with status 1.
using FatalHandler = void (*)(const std::string& line);
void SetFatalHandler(FatalHandler handler);
