#include "platform/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/console_keys.h"
#include "platform/platform.h"
#include "platform/screen_convert.h"
#include "platform/screenshot.h"
#include "platform/window/frame_pace.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_keys.h"

namespace {

// The 320x200 mode was shown on 4:3 monitors, so its pixels are 1.2 times
// taller than wide: the picture is stretched to 320x240.
constexpr int kShownWidth = 320;
constexpr int kShownHeight = 240;

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool fullscreen = false;
  std::string screenshotFolder;
  FramePace pace;  // on the performance counter
  uint32_t pixels[kScreenBytes] = {};
};

// The window goes with the last platform that holds it, and SDL's video with it.
void DestroyWindowState(WindowState* state) {
  if (state->texture) SDL_DestroyTexture(state->texture);
  if (state->renderer) SDL_DestroyRenderer(state->renderer);
  if (state->window) SDL_DestroyWindow(state->window);
  delete state;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

WindowState& StateOf(const Platform& platform) { return *static_cast<WindowState*>(platform.hooks.displayState.get()); }

void ApplyFullscreen(const WindowState& state) {
  SDL_SetWindowFullscreen(state.window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(state.fullscreen ? SDL_DISABLE : SDL_ENABLE);
}

// A picture that cannot be written ends the run like any other output that
// cannot be written: the disk that refused it would refuse the recording next.
void SaveScreenshot(const Platform& platform) {
  std::string name;
  std::string error;
  if (!SaveNumberedScreenshot(platform, StateOf(platform).screenshotFolder, name, error)) {
    FatalExit("rcsim: " + error + "\n");
  }
  std::printf("%s\n", name.c_str());
  std::fflush(stdout);
}

void PushConsoleKey(Platform& platform, const KeyMeaning& meaning) {
  platform.consoleInput.insert(platform.consoleInput.end(), meaning.codes, meaning.codes + meaning.count);
}

void RunWindowCommand(const Platform& platform, const KeyMeaning& meaning, bool repeat) {
  if (repeat) return;  // holding F11 or F12 acts once
  if (meaning.command == WindowCommand::kToggleFullscreen) {
    WindowState& state = StateOf(platform);
    state.fullscreen = !state.fullscreen;
    ApplyFullscreen(state);
  } else if (meaning.command == WindowCommand::kScreenshot) {
    SaveScreenshot(platform);
  } else if (meaning.command == WindowCommand::kToggleMute) {
    ToggleWindowAudioMute();
  }
}

// Turns the window's events into console codes and window commands. Held
// keys repeat, as on a console: SDL repeats key events, and text by itself.
void PumpEvents(Platform& platform) {
  bool closed = false;   // closing sends a window event and a quit; one Esc is enough
  KeyMeaning keypadKey;  // a keypad press waiting to see whether text follows it
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (keypadKey.count > 0) {
      if (event.type != SDL_TEXTINPUT) PushConsoleKey(platform, keypadKey);
      keypadKey = {};
    }
    switch (event.type) {
      case SDL_QUIT: closed = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        break;
      case SDL_TEXTINPUT: PushTextInput(event.text.text, platform.consoleInput); break;
      case SDL_KEYDOWN: {
        const KeyMeaning meaning = InterpretKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        if (meaning.command != WindowCommand::kConsoleKey) RunWindowCommand(platform, meaning, event.key.repeat);
        else if (meaning.givesWayToText) keypadKey = meaning;
        else PushConsoleKey(platform, meaning);
        break;
      }
      default: break;
    }
  }
  if (keypadKey.count > 0) PushConsoleKey(platform, keypadKey);
  if (closed) platform.consoleInput.push_back(kKeyEsc);  // closing the window acts as Esc
}

// Waits for the next frame's deadline (frame_pace.h).
void WaitForFrameDeadline(WindowState* state) {
  if (state->pace.ticksPerFrame == 0) return;
  uint64_t now = SDL_GetPerformanceCounter();
  if (const uint64_t wait = TicksToWait(state->pace, now); wait > 0) {
    const uint64_t milliseconds = wait * 1000 / SDL_GetPerformanceFrequency();
    if (milliseconds > 0) SDL_Delay(static_cast<uint32_t>(milliseconds));
    now = SDL_GetPerformanceCounter();
  }
  FrameShown(state->pace, now);
}

void Draw(const Platform& platform) {
  WindowState* state = &StateOf(platform);
  ConvertScreenToArgb(platform.screen, platform.colourRegisters, state->pixels);
  SDL_UpdateTexture(state->texture, nullptr, state->pixels, kScreenWidth * sizeof(uint32_t));
  SDL_SetRenderDrawColor(state->renderer, 0, 0, 0, 255);  // the letterbox bars
  SDL_RenderClear(state->renderer);
  SDL_RenderCopy(state->renderer, state->texture, nullptr, nullptr);
}

void PresentWindow(Platform& platform) {
  WindowState* state = &StateOf(platform);
  Draw(platform);
  WaitForFrameDeadline(state);
  SDL_RenderPresent(state->renderer);
  PumpEvents(platform);
}

void SetWindowMode(Platform& platform, bool graphics) {
  WindowState* state = &StateOf(platform);
  if (!graphics) {
    SDL_HideWindow(state->window);
    return;
  }
  SDL_ShowWindow(state->window);
  ApplyFullscreen(*state);
  SDL_RaiseWindow(state->window);
  state->pace.nextDeadline = 0;
  Draw(platform);  // the cleared screen, until the first frame is shown
  SDL_RenderPresent(state->renderer);
}

bool Fail(const char* what, std::string& error) {
  error = std::string(what) + " (SDL: " + SDL_GetError() + "); run with --headless";
  return false;
}

}  // namespace

bool OpenWindowBackend(Platform& platform, const WindowOptions& options, std::string& error) {
  if (platform.hooks.displayState) {
    error = "the window is already open";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display available (SDL: ") + SDL_GetError() + "); run with --headless";
    SDL_Quit();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a pilot
  // would fly blind. Only a driver asked for by name (tests) may be one of those.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no display available (SDL found only the " + driver + " video driver); run with --headless";
    SDL_Quit();
    return false;
  }
  // Held here until the window is complete: a failure on the way destroys it.
  std::shared_ptr<WindowState> held(new WindowState, DestroyWindowState);
  WindowState* state = held.get();
  state->fullscreen = options.fullscreen;
  state->screenshotFolder = options.screenshotFolder;
  if (options.fps > 0) state->pace.ticksPerFrame = SDL_GetPerformanceFrequency() / static_cast<uint64_t>(options.fps);

  const int scale = std::clamp(options.scale, 1, 16);
  state->window = SDL_CreateWindow("rcsim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kShownWidth * scale,
                                   kShownHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!state->window) {
    error = std::string("no display available (SDL: ") + SDL_GetError() + "); run with --headless";
    return false;
  }
  state->renderer = SDL_CreateRenderer(state->window, -1, 0);
  if (!state->renderer) return Fail("cannot draw into the window", error);
  // Whole window pixels per screen pixel are not required; the picture keeps
  // 4:3 with black bars when the window has another shape.
  if (SDL_RenderSetLogicalSize(state->renderer, kShownWidth, kShownHeight) != 0) {
    return Fail("cannot scale the window's picture", error);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // crisp VGA pixels; read when the texture is made
  state->texture = SDL_CreateTexture(state->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenWidth, kScreenHeight);
  if (!state->texture) return Fail("cannot make the screen texture", error);
  SDL_StartTextInput();

  platform.hooks.displayState = std::move(held);
  platform.hooks.setGraphicsMode = SetWindowMode;
  platform.hooks.present = PresentWindow;
  return true;
}

void CloseWindowBackend(Platform& platform) {
  if (!platform.hooks.displayState) return;
  platform.hooks.displayState.reset();
  platform.hooks.setGraphicsMode = nullptr;
  platform.hooks.present = nullptr;
}
