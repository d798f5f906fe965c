#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/window/window_backend.h"
#include "support/scratch_folder.h"

namespace {

// Runs on SDL's dummy video driver: a window without a screen, whose event
// queue takes the events a test pushes.
class WindowBackendTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  void TearDown() override {
    CloseWindowBackend(platform_);
    InScratchFolder::TearDown();
  }
  void Open(int fps = 0) {
    WindowOptions options;
    options.fps = fps;
    std::string error;
    ASSERT_TRUE(OpenWindowBackend(platform_, options, error)) << error;
    SetGraphicsMode(platform_);
  }
  std::vector<uint8_t> Console() const {
    return std::vector<uint8_t>(platform_.consoleInput.begin(), platform_.consoleInput.end());
  }
  Platform platform_;
};

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}

void PushKey(SDL_Keycode sym, uint16_t mod = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

TEST_F(WindowBackendTest, KeysReachTheConsoleInTheOrderTypedAndWindowKeysDoNot) {
  Open();
  PushText("Y");
  PushKey(SDLK_y, KMOD_SHIFT);  // the key event of the same press adds nothing
  PushText("y");
  PushKey(SDLK_UP);
  PushKey(SDLK_UP, KMOD_NONE, true);  // held: repeats as on a console
  PushKey(SDLK_KP_8);                 // NumLock on: the key types a digit, taken as text only
  PushText("8");
  PushKey(SDLK_KP_5);  // NumLock off: no text follows, so the keypad centre key
  PushKey(SDLK_F11);
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_ESCAPE);
  EXPECT_TRUE(Console().empty());  // events are collected when the screen is presented

  PresentScreen(platform_);

  EXPECT_EQ(Console(), (std::vector<uint8_t>{'Y', 'y', 0, 72, 0, 72, '8', 0, 76, 27}));
}

TEST_F(WindowBackendTest, ClosingTheWindowActsAsOneEsc) {
  Open();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  PresentScreen(platform_);

  EXPECT_EQ(Console(), (std::vector<uint8_t>{27}));
}

TEST_F(WindowBackendTest, F12SavesTheScreenAndPrintsItsName) {
  Open();
  platform_.screen[123] = 45;
  PushKey(SDLK_F12);
  PushKey(SDLK_F12, KMOD_NONE, true);  // holding the key takes one picture
  testing::internal::CaptureStdout();
  PresentScreen(platform_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "rcsim-0001.png\n");

  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng("rcsim-0001.png", pixels, width, height, error)) << error;
  EXPECT_EQ(pixels[123], 45);
  EXPECT_FALSE(std::filesystem::exists("rcsim-0002.png"));
  EXPECT_TRUE(Console().empty());
}

// A picture that cannot be written ends the run with one line, as every
// output does; here the folder it would go into has gone.
TEST_F(WindowBackendTest, AScreenshotThatCannotBeWrittenEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the one line goes to standard output; the check reads errors
        Open();
        const std::filesystem::path gone = std::filesystem::current_path() / "gone";
        std::filesystem::create_directory(gone);
        std::filesystem::current_path(gone);
        std::filesystem::remove(gone);
        PushKey(SDLK_F12);
        PresentScreen(platform_);
      },
      testing::ExitedWithCode(1), "rcsim: rcsim-0001.png: cannot create: No such file or directory");
}

// The pace's rule is frame_pace_test's; here only that the window keeps one
// at all: a load can slow the frames but never speed them up.
TEST_F(WindowBackendTest, APacedWindowWaitsBetweenFrames) {
  Open(50);
  // Taken before the first frame, whose deadline sets the pace: the time
  // that frame takes to draw is inside the measure, never outside it.
  const auto start = std::chrono::steady_clock::now();
  PresentScreen(platform_);
  for (int frame = 0; frame < 5; ++frame) PresentScreen(platform_);
  // Five frame periods of 20 ms after the first, each wait up to a millisecond short.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
}

TEST_F(WindowBackendTest, TextModeAndReopening) {
  Open();
  SetTextMode(platform_);
  EXPECT_FALSE(platform_.graphicsMode);
  std::string error;
  EXPECT_FALSE(OpenWindowBackend(platform_, WindowOptions{}, error));
  EXPECT_EQ(error, "the window is already open");
  CloseWindowBackend(platform_);
  EXPECT_EQ(platform_.hooks.present, nullptr);
  Open();
  PresentScreen(platform_);
}

// Each platform owns its window: a second simulator gets one of its own,
// and closing one window leaves the other showing.
TEST_F(WindowBackendTest, TwoPlatformsHaveAWindowEach) {
  Open();
  Platform other;
  std::string error;
  ASSERT_TRUE(OpenWindowBackend(other, WindowOptions{}, error)) << error;
  SetGraphicsMode(other);
  EXPECT_NE(other.hooks.displayState, platform_.hooks.displayState);
  CloseWindowBackend(platform_);
  EXPECT_EQ(platform_.hooks.present, nullptr);
  PushText("a");
  PresentScreen(other);  // still a window to show, and its keys still arrive
  EXPECT_EQ(std::vector<uint8_t>(other.consoleInput.begin(), other.consoleInput.end()), std::vector<uint8_t>{'a'});
  CloseWindowBackend(other);
}

TEST(WindowBackendWithoutDisplay, FailsWithOneLinePointingToHeadless) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  const std::string previous = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  Platform platform;
  std::string error;
  EXPECT_FALSE(OpenWindowBackend(platform, WindowOptions{}, error));
  if (saved) setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");

  EXPECT_EQ(error.rfind("no display available (SDL: ", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("); run with --headless")) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(platform.hooks.present, nullptr);
}

TEST(WindowBackendWithoutDisplay, RefusesTheInvisibleFallbackDriver) {
  // No display and no driver asked for: SDL would pick its offscreen driver.
  const char* savedDriver = std::getenv("SDL_VIDEODRIVER");
  const char* savedDisplay = std::getenv("DISPLAY");
  const char* savedWayland = std::getenv("WAYLAND_DISPLAY");
  const std::string driver = savedDriver ? savedDriver : "", display = savedDisplay ? savedDisplay : "",
                    wayland = savedWayland ? savedWayland : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Platform platform;
  std::string error;
  const bool opened = OpenWindowBackend(platform, WindowOptions{}, error);
  if (opened) CloseWindowBackend(platform);
  if (savedDriver) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  if (savedDisplay) setenv("DISPLAY", display.c_str(), 1);
  if (savedWayland) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);

  EXPECT_FALSE(opened);
  EXPECT_EQ(error.rfind("no display available", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("; run with --headless")) << error;
}

}  // namespace
