// The null backend, and the template for a new one: no window, no pacing,
// nothing to present. The screen and the colour registers are kept in the
// Platform record (the frame dumps read them there); keys arrive only from
// a replay, pushed into the console input by the run.
//
// A backend is a folder of src/platform/ building its own library
// (rcsim_platform_NAME) and an Open function like the one below, which fills
// the PlatformHooks of platform.h. Hook by hook, what a backend must do,
// and what leaving the hook empty (as here) means:
//
//   displayState  the backend's own state (its window, its textures), held
//                 here and nowhere else: never a global, so that two
//                 simulations can run side by side. Empty: none.
//   portState     the game port's own state, likewise.
//   setGraphicsMode(platform, graphics)
//                 graphics true: the simulation enters its 320x200 mode
//                 (open or show the window); false: back to text mode (hide
//                 it). SetGraphicsMode has already cleared the screen and
//                 loaded the default colours. Empty: the flag alone.
//   present(platform)
//                 the screen has been written (after each frame's copy and
//                 each calibration pass): show platform.screen through
//                 platform.colourRegisters, turn the input events that came
//                 in into console codes pushed on platform.consoleInput
//                 (extended keys as 0 then the scan code; closing the window
//                 arrives as Esc), and keep the pace. It must return: the
//                 page calls it from an animation frame. Empty: nothing
//                 shown, no pacing.
//   gamePortWrite(platform, value), gamePortRead(platform)
//                 game port 201h: a write starts the four axis timers, a read
//                 gives the status byte (timer bits 0-3 high while running,
//                 button bits 4-7 low while pressed). Empty: 0xF0, every
//                 timer run out at once and no button pressed.
//   playSound(platform, samples, count, channels)
//                 one frame's count sample frames (16-bit, 44100 Hz, channels
//                 1 or 2 interleaved) to be heard;
//                 must not block. Empty: PlatformPlaysSound is false and the
//                 run synthesises no sound for it.
//
// Then: a value of Backend (src/run/run.h), a case in OpenBackend
// (src/run/open_run.cpp), and the folder in src/platform/CMakeLists.txt.
#pragma once

struct Platform;

void OpenHeadlessBackend(Platform& platform);
