// The desktop backend: the VGA screen in an SDL window, the console keyboard
// from SDL key and text events, and the frame pacing of the flown frames.
// SDL stays behind this header.
#pragma once

#include <string>

struct Platform;

struct WindowOptions {
  int scale = 3;                 // initial window size: 320*scale x 240*scale
  bool fullscreen = false;       // start on the whole desktop
  int fps = 30;                  // shown frames per second; 0 leaves the loop unpaced
  std::string screenshotFolder;  // where F12 saves its pictures: the folder the program started in
};

// Prepares the window (hidden until the graphics mode is set) and installs
// the present and mode hooks. Fails, with a one-line reason, when there is
// no display to show it on.
bool OpenWindowBackend(Platform& platform, const WindowOptions& options, std::string& error);

// Closes the window and lets SDL's video go; the hooks fall back to nothing.
void CloseWindowBackend(Platform& platform);
