/*
 * Connects the platform's hooks to the web page. Picture, sound and mode changes go out through
 * functions the page defines on Module, key presses come in through a window callback, and stick
 * positions are fetched when the emulated port is triggered. OpenWebBackend sets up display, sound
 * and keys, InstallWebGamePort the port. The state of each lives in the hooks, where Present and
 * the port functions find it, so these must not run before their installer.
 */
#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/screen_convert.h"
#include "platform/web/web_game_port.h"
#include "platform/web/web_keys.h"

namespace {

// The screen converted for the page's canvas.
struct CanvasPixels {
  uint32_t argb[kScreenBytes];
  uint8_t rgba[kScreenBytes * 4];  // the byte order of a canvas's ImageData
};

void Present(Platform& platform) {
  CanvasPixels* canvas = static_cast<CanvasPixels*>(platform.hooks.displayState.get());
  ConvertScreenToArgb(platform.screen, platform.colourRegisters, canvas->argb);
  for (int i = 0; i < kScreenBytes; ++i) {
    const uint32_t pixel = canvas->argb[i];
    uint8_t* out = canvas->rgba + 4 * i;
    // Taken apart by shifts because a little-endian uint32_t lies in memory as B, G, R, A:
    // 0xFFAA5500 must become AA 55 00 FF.
    out[0] = static_cast<uint8_t>(pixel >> 16);
    out[1] = static_cast<uint8_t>(pixel >> 8);
    out[2] = static_cast<uint8_t>(pixel);
    out[3] = static_cast<uint8_t>(pixel >> 24);
  }
  // The page receives an address in the module's memory, not the pixels themselves; the buffer is
  // overwritten by the next Present.
  EM_ASM({ Module.rcsimShowScreen($0); }, canvas->rgba);
}

// The frame's sound, for web/sound.js to hand to Web Audio (from the
// samples' place in the module's memory, while this call lasts).
void PlayOnPage(Platform&, const int16_t* samples, int count, int channels) {
  // A page without rcsimPlaySound just stays silent, whereas rcsimShowScreen and rcsimGraphicsMode
  // are called unchecked and must exist.
  EM_ASM(
      {
        if (Module.rcsimPlaySound) Module.rcsimPlaySound($0, $1, $2);
      },
      samples, count, channels);
}

void SetMode(Platform&, bool graphics) {
  EM_ASM({ Module.rcsimGraphicsMode($0 != 0); }, graphics);
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* userData) {
  Platform& platform = *static_cast<Platform*>(userData);
  const ConsoleKey key = ConsoleKeyFor(event->key, event->ctrlKey, event->altKey, event->metaKey);
  // Keys without a console code are left to the browser.
  if (key.count == 0) return EM_FALSE;
  // Held keys repeat, as on a console.
  platform.consoleInput.insert(platform.consoleInput.end(), key.codes, key.codes + key.count);
  return EM_TRUE;  // taken: the arrow keys must not scroll the page
}

// The four axes of the page's thumb sticks, in the usual gamepad layout.
EM_JS(void, ReadThumbSticks, (double* axes), {
  const positions = Module.rcsimTouchSticks();
  for (let i = 0; i < 4; ++i) HEAPF64[(axes >> 3) + i] = positions[i];
});

PageGamepad ThumbSticks() {
  PageGamepad pad;
  pad.standardMapping = true;
  double axes[4] = {};
  // The script writes four doubles into this array; shifting the byte address right by 3 turns it
  // into an index of HEAPF64, whose elements are 8 bytes.
  ReadThumbSticks(axes);
  pad.axes.assign(axes, axes + 4);
  return pad;
}

// The thumb sticks, when the page shows them, are the only sticks.
std::vector<PageGamepad> ConnectedGamepads() {
  std::vector<PageGamepad> gamepads;
  if (PageShowsThumbSticks()) {
    gamepads.push_back(ThumbSticks());
    return gamepads;
  }
  // The status calls below read the snapshot taken here, so without a new sample they would repeat
  // old positions.
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return gamepads;
  const int count = emscripten_get_num_gamepads();
  for (int index = 0; index < count; ++index) {
    EmscriptenGamepadEvent state;
    // Slots of unplugged gamepads are skipped, so a position in the returned list can be lower
    // than the browser's index.
    if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
    PageGamepad pad;
    pad.standardMapping = std::strcmp(state.mapping, "standard") == 0;
    // The event's arrays hold 64 entries, and the clamp keeps a reported count within them.
    pad.axes.assign(state.axis, state.axis + std::clamp(state.numAxes, 0, 64));
    pad.buttons.assign(state.digitalButton, state.digitalButton + std::clamp(state.numButtons, 0, 64));
    gamepads.push_back(pad);
  }
  return gamepads;
}

WebGamePort& PortOf(Platform& platform) { return *static_cast<WebGamePort*>(platform.hooks.portState.get()); }

void TriggerWrite(Platform& platform, uint8_t) {
  WebGamePort& port = PortOf(platform);
  // A held gamepad stands in for the real ones, which are then not sampled at all. Sampling
  // happens at the trigger; StatusRead passes on just the port's state.
  TriggerWebGamePort(port, port.held ? std::vector<PageGamepad>{*port.held} : ConnectedGamepads());
}

uint8_t StatusRead(Platform& platform) { return ReadWebGamePortStatus(PortOf(platform)); }

}  // namespace

void OpenWebBackend(Platform& platform) {
  platform.hooks.displayState = std::make_shared<CanvasPixels>();
  platform.hooks.setGraphicsMode = SetMode;
  platform.hooks.present = Present;
  platform.hooks.playSound = PlayOnPage;
  // The callback keeps this address, so platform must neither move nor go away while keys can
  // arrive.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &platform, EM_TRUE, OnKeyDown);
}

void InstallWebGamePort(Platform& platform) {
  platform.hooks.portState = std::make_shared<WebGamePort>();
  platform.hooks.gamePortWrite = TriggerWrite;
  platform.hooks.gamePortRead = StatusRead;
}

// The presence of the page's function is the whole test, made anew at each call, so the page can
// show or remove its sticks while running.
bool PageShowsThumbSticks() {
  return EM_ASM_INT({ return typeof Module.rcsimTouchSticks == "function"; }) != 0;
}

bool PageSticksHaveKnownTravel() {
  const std::vector<PageGamepad> gamepads = ConnectedGamepads();
  // all_of is true for an empty list, so having no gamepad is ruled out first.
  return !gamepads.empty() &&
         std::all_of(gamepads.begin(), gamepads.end(), [](const PageGamepad& pad) { return pad.standardMapping; });
}

bool PageGamepadButtonPressed() {
  const std::vector<PageGamepad> gamepads = ConnectedGamepads();
  return std::any_of(gamepads.begin(), gamepads.end(), [](const PageGamepad& pad) {
    return std::any_of(pad.buttons.begin(), pad.buttons.end(), [](bool down) { return down; });
  });
}

// Makes later triggers use pad until a call with null returns to the connected gamepads. Needs
// InstallWebGamePort to have run, as PortOf dereferences its state unchecked.
void HoldWebGamePort(Platform& platform, const PageGamepad* pad) {
  WebGamePort& port = PortOf(platform);
  if (pad) port.held = *pad;
  else port.held.reset();
}
