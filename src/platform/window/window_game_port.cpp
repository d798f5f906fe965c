/*
 * Feeds the emulated game port from SDL joysticks and gamepads, and prints the same wiring for the
 * user. A trigger write first brings the open devices in line with those connected, then resolves
 * each port axis and button to a device and a number, and latches the result in the port's timers.
 * Status reads use only that latch. The port lives in the platform's portState, where the hooks
 * find it, so it must be set before they run. The printed list goes through the same resolving
 * methods, so it shows the choices a trigger would make.
 */
#include "platform/window/window_game_port.h"

#include "platform/port_timers.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "platform/default_wiring.h"
#include "platform/platform.h"
#include "platform/quoted_text.h"

namespace {

// joystick is set for both kinds of device. For a gamepad it belongs to the controller handle, so
// only pad is closed then. Copies of a Device share the handles, and nothing closes them on
// destruction.
struct Device {
  SDL_JoystickID id = -1;
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* pad = nullptr;  // set when the device is read as a gamepad
};

// The resolving methods hand out pointers into devices, which hold only until the next
// SyncDevices.
struct WindowGamePort {
  StickOptions options;
  std::vector<Device> devices;  // in SDL's device order
  PortTimers timers;            // latched at each trigger write
};

// SDL counts each start of a subsystem, so the check keeps repeated calls from adding to that
// count. Both subsystems must be running for the early return.
bool StartJoystickSupport() {
  constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
  if (SDL_WasInit(kSubsystems) == kSubsystems) return true;
  return SDL_InitSubSystem(kSubsystems) == 0;
}

// A gamepad that cannot be opened as one falls through to the plain joystick open. If that fails
// too, joystick stays null and the caller leaves the device out.
Device OpenDevice(int index, bool asJoystick) {
  Device device;
  if (!asJoystick && SDL_IsGameController(index)) {
    device.pad = SDL_GameControllerOpen(index);
    if (device.pad) device.joystick = SDL_GameControllerGetJoystick(device.pad);
  }
  if (!device.joystick) device.joystick = SDL_JoystickOpen(index);
  if (device.joystick) device.id = SDL_JoystickInstanceID(device.joystick);
  return device;
}

// Closing the controller also lets go of the joystick got from it, so closing both would release
// it twice. The reset makes a second call harmless.
void CloseDevice(Device& device) {
  if (device.pad) SDL_GameControllerClose(device.pad);
  else if (device.joystick) SDL_JoystickClose(device.joystick);
  device = Device{};
}

void CloseAll(WindowGamePort& port) {
  for (Device& device : port.devices) CloseDevice(device);
  port.devices.clear();
}

// Brings the open devices in line with those connected now, in SDL's
// order: new ones are opened, pulled ones closed. True when one was opened.
bool SyncDevices(WindowGamePort& port) {
  std::vector<Device> connected;
  bool opened = false;
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    // The index shifts when devices come and go, while the instance id stays with a device as long
    // as it is connected, so matching is by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    Device device;
    for (Device& open : port.devices) {
      if (open.id == id && open.joystick) {
        device = open;
        // The handle moves to the new list, and blanking the old entry keeps CloseAll below from
        // closing a device still in use.
        open = Device{};
        break;
      }
    }
    if (!device.joystick) {
      device = OpenDevice(index, port.options.sticksAsJoystick);
      opened = opened || device.joystick != nullptr;
    }
    if (device.joystick) connected.push_back(device);
  }
  // What is left in the old list was pulled. With A and B open and B and C connected, B is kept, C
  // opened and A closed here, and the result is true.
  CloseAll(port);
  port.devices = connected;
  return opened;
}

int StickDevice(const WindowGamePort& port, int stick) {
  return static_cast<int>(DefaultStickDevice(stick, port.devices.size()));
}

// Counts the open devices, not the choices: with two connected this is false even when the options
// point both sticks at one of them.
bool SharesDevice(const WindowGamePort& port) { return port.devices.size() < 2; }

// SDL's numbers for the gamepad roles, in PadAxis and PadButton order.
constexpr int kSdlPadAxes[4] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                                SDL_CONTROLLER_AXIS_RIGHTY};
constexpr int kSdlPadButtons[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                   SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};

// The number returned is SDL's gamepad axis when the device is open as a pad, else a raw joystick
// axis; AxisPresent and AxisValue make the same distinction.
int DefaultAxis(const Device& device, int portAxis, bool shared) {
  if (device.pad) return kSdlPadAxes[static_cast<int>(DefaultPadAxis(portAxis))];
  return DefaultJoystickAxis(portAxis, shared);
}

int DefaultButton(const Device& device, int portButton, bool shared) {
  if (device.pad) return kSdlPadButtons[static_cast<int>(DefaultPadButton(portButton))];
  return DefaultJoystickButton(portButton, shared);
}

// Any index out of range, as every index is when no device is open, gives null, which callers take
// as not connected.
const Device* DeviceAt(const WindowGamePort& port, int index) {
  if (index < 0 || index >= static_cast<int>(port.devices.size())) return nullptr;
  return &port.devices[static_cast<size_t>(index)];
}

// Case is ignored and the first match in device order wins, so of two devices with the same name
// only the first can be reached this way.
const Device* DeviceNamed(const WindowGamePort& port, const std::string& name) {
  for (const Device& device : port.devices) {
    const char* deviceName = SDL_JoystickName(device.joystick);
    if (deviceName && SDL_strcasecmp(deviceName, name.c_str()) == 0) return &device;
  }
  return nullptr;
}

// The device a choice names, by name or index, or else the stick's own.
const Device* ChosenDevice(const WindowGamePort& port, const std::string& name, int index, int stick) {
  // A name beats an index, and a name that is not connected gives null rather than falling back to
  // the stick's default device.
  if (!name.empty()) return DeviceNamed(port, name);
  return DeviceAt(port, index >= 0 ? index : StickDevice(port, stick));
}

struct AxisSource {
  const Device* device = nullptr;  // null: nothing behind the port axis
  int axis = -1;
  bool reversed = false;
};

// Port axes 0 and 1 belong to stick 0, 2 and 3 to stick 1, hence portAxis / 2. Negative numbers in
// the choice stand for the default, and the device and the axis fall back separately: a chosen
// device can keep its default axis. reversed applies to default axes too.
AxisSource ResolveAxis(const WindowGamePort& port, int portAxis) {
  const PortAxisChoice& choice = port.options.axes[portAxis];
  AxisSource source;
  source.device = ChosenDevice(port, choice.deviceName, choice.device, portAxis / 2);
  if (!source.device) return source;
  source.axis = choice.axis >= 0 ? choice.axis : DefaultAxis(*source.device, portAxis, SharesDevice(port));
  source.reversed = choice.reversed;
  return source;
}

struct ButtonSource {
  const Device* device = nullptr;
  int button = -1;
};

// Follows the same fallbacks as ResolveAxis, with two port buttons to a stick.
ButtonSource ResolveButton(const WindowGamePort& port, int portButton) {
  const PortButtonChoice& choice = port.options.buttons[portButton];
  ButtonSource source;
  source.device = ChosenDevice(port, choice.deviceName, choice.device, portButton / 2);
  if (!source.device) return source;
  source.button = choice.button >= 0 ? choice.button : DefaultButton(*source.device, portButton, SharesDevice(port));
  return source;
}

// Must be true before AxisValue is called, since that one uses the device without a null check. An
// axis chosen in the options may lie beyond what the device has, which is caught here.
bool AxisPresent(const AxisSource& source) {
  if (!source.device) return false;
  if (source.device->pad) {
    return source.axis < SDL_CONTROLLER_AXIS_MAX &&
           SDL_GameControllerHasAxis(source.device->pad, static_cast<SDL_GameControllerAxis>(source.axis));
  }
  return source.axis < SDL_JoystickNumAxes(source.device->joystick);
}

int16_t AxisValue(const AxisSource& source) {
  if (source.device->pad) {
    return SDL_GameControllerGetAxis(source.device->pad, static_cast<SDL_GameControllerAxis>(source.axis));
  }
  return SDL_JoystickGetAxis(source.device->joystick, source.axis);
}

// Unlike the axes, this needs no separate presence check: a missing device or button reads as not
// pressed.
bool ButtonDown(const ButtonSource& source) {
  if (!source.device) return false;
  if (source.device->pad) {
    const auto button = static_cast<SDL_GameControllerButton>(source.button);
    return source.button < SDL_CONTROLLER_BUTTON_MAX && SDL_GameControllerHasButton(source.device->pad, button) &&
           SDL_GameControllerGetButton(source.device->pad, button) != 0;
  }
  return source.button < SDL_JoystickNumButtons(source.device->joystick) &&
         SDL_JoystickGetButton(source.device->joystick, source.button) != 0;
}

// The sum is done in int, so -32768 gives 0 and 32767 gives 65535 without overflow. Reversed, a
// value of -32768 gives 65535, the full travel.
uint32_t TimerPolls(int16_t value, bool reversed) {
  uint32_t travel = static_cast<uint32_t>(value + 32768);  // 0 .. 65535
  return TimerPollsAlong(reversed ? 65535u - travel : travel, 65535u);
}

WindowGamePort& PortOf(Platform& platform) { return *static_cast<WindowGamePort*>(platform.hooks.portState.get()); }

// The byte written is ignored, since any write starts the timers. Devices are synced before
// anything is resolved, so sticks plugged in or pulled during a flight take effect at the next
// trigger.
void TriggerWrite(Platform& platform, uint8_t) {
  WindowGamePort& port = PortOf(platform);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_JoystickUpdate();  // also notices devices plugged in since the last frame
    // The second update comes after the opening, so that a new device's state is brought up to
    // date before it is read below.
    if (SyncDevices(port)) SDL_JoystickUpdate();
  } else {
    port.devices.clear();  // SDL has gone, and its handles with it
  }
  for (int axis = 0; axis < 4; ++axis) {
    const AxisSource source = ResolveAxis(port, axis);
    port.timers.timerPolls[axis] =
        AxisPresent(source) ? TimerPolls(AxisValue(source), source.reversed) : kTimerNeverEnds;
  }
  for (int button = 0; button < 4; ++button) port.timers.pressed[button] = ButtonDown(ResolveButton(port, button));
  // Reads count from here; without the reset the new timers would be measured against polls from
  // the previous trigger.
  port.timers.pollsSinceTrigger = 0;
}

// Takes no new reading from SDL, so all reads after one trigger see the stick as it was then.
uint8_t StatusRead(Platform& platform) { return ReadPortStatus(PortOf(platform).timers); }

// The devices close with the last platform that holds the port, unless SDL
// has gone already, and their handles with it.
void DestroyGamePort(WindowGamePort* port) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) CloseAll(*port);
  delete port;
}

const char* const kPortAxisNames[4] = {"Joy1X", "Joy1Y", "Joy2X", "Joy2Y"};
const char* const kPortButtonNames[4] = {"Joy1Button1", "Joy1Button2", "Joy2Button1", "Joy2Button2"};

// A gamepad lists only the axes and buttons it really has, under SDL's numbers, the same ones
// ResolveAxis and ResolveButton use for it. The name comes from the device, so its control bytes
// are escaped before they reach the terminal.
void PrintDevice(const Device& device, int index) {
  SDL_Joystick* joystick = device.joystick;
  const char* name = SDL_JoystickName(joystick);
  const char* kind = device.pad ? "gamepad" : SDL_IsGameController(index) ? "gamepad read as joystick" : "joystick";
  std::printf("%d: %s (%s)\n", index, name ? ControlBytesEscaped(name).c_str() : "unnamed", kind);
  if (device.pad) {
    std::printf("   axes:");
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
      const auto padAxis = static_cast<SDL_GameControllerAxis>(axis);
      if (!SDL_GameControllerHasAxis(device.pad, padAxis)) continue;
      std::printf(" %d:%s=%d", axis, SDL_GameControllerGetStringForAxis(padAxis),
                  SDL_GameControllerGetAxis(device.pad, padAxis));
    }
    std::printf("\n   buttons:");
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      const auto padButton = static_cast<SDL_GameControllerButton>(button);
      if (!SDL_GameControllerHasButton(device.pad, padButton)) continue;
      std::printf(" %d:%s", button, SDL_GameControllerGetStringForButton(padButton));
    }
    std::printf("\n");
    return;
  }
  std::printf("   %d axes:", SDL_JoystickNumAxes(joystick));
  for (int axis = 0; axis < SDL_JoystickNumAxes(joystick); ++axis) {
    std::printf(" %d=%d", axis, SDL_JoystickGetAxis(joystick, axis));
  }
  std::printf("\n   %d buttons, %d hats\n", SDL_JoystickNumButtons(joystick), SDL_JoystickNumHats(joystick));
}

// device must point into port.devices, as the pointers from ResolveAxis and ResolveButton do when
// they are not null.
int DeviceIndex(const WindowGamePort& port, const Device* device) {
  return static_cast<int>(device - port.devices.data());
}

void PrintPortWiring(const WindowGamePort& port) {
  std::printf("Game port:\n");
  for (int axis = 0; axis < 4; ++axis) {
    const AxisSource source = ResolveAxis(port, axis);
    if (!AxisPresent(source)) {
      std::printf("  %-11s not connected\n", kPortAxisNames[axis]);
      continue;
    }
    const char* padName = source.device->pad
                              ? SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(source.axis))
                              : nullptr;
    std::printf("  %-11s device %d axis %d%s%s%s\n", kPortAxisNames[axis], DeviceIndex(port, source.device),
                source.axis, padName ? ":" : "", padName ? padName : "", source.reversed ? ", reversed" : "");
  }
  for (int button = 0; button < 4; ++button) {
    const ButtonSource source = ResolveButton(port, button);
    if (!source.device) {
      std::printf("  %-11s not connected\n", kPortButtonNames[button]);
      continue;
    }
    const char* padName =
        source.device->pad ? SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(source.button))
                           : nullptr;
    std::printf("  %-11s device %d button %d%s%s\n", kPortButtonNames[button], DeviceIndex(port, source.device),
                source.button, padName ? ":" : "", padName ? padName : "");
  }
}

}  // namespace

void InstallWindowGamePort(Platform& platform, const StickOptions& options) {
  // A port installed again starts afresh: the options decide how each device is opened.
  platform.hooks.portState.reset();
  // The deleter travels with the shared pointer, so the devices are closed wherever the last copy
  // is dropped.
  std::shared_ptr<WindowGamePort> port(new WindowGamePort, DestroyGamePort);
  port->options = options;
  if (StartJoystickSupport()) SyncDevices(*port);  // without it every axis reads as unplugged
  platform.hooks.portState = std::move(port);
  platform.hooks.gamePortWrite = TriggerWrite;
  platform.hooks.gamePortRead = StatusRead;
}

// Counts connected devices without opening them, and gives false when joystick support cannot
// start.
bool AnyStickConnected() { return StartJoystickSupport() && SDL_NumJoysticks() > 0; }

bool PrintStickList(const StickOptions& options) {
  if (!StartJoystickSupport()) {
    std::printf("rcsim: joystick support cannot start: %s\n", SDL_GetError());
    return false;
  }
  // This port is a plain local without DestroyGamePort behind it, so its devices must be closed by
  // hand before returning. The platform's own port is not touched.
  WindowGamePort port;
  port.options = options;
  SyncDevices(port);
  // Brings the positions up to date for the printing below.
  SDL_JoystickUpdate();
  if (port.devices.empty()) {
    std::printf("No joystick connected.\n");
    // Finding no joystick still counts as success; only a failed start of SDL's support gives
    // false.
    return true;
  }
  for (size_t i = 0; i < port.devices.size(); ++i) PrintDevice(port.devices[i], static_cast<int>(i));
  PrintPortWiring(port);
  CloseAll(port);
  return true;
}
