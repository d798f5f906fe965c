// The browser backend: the screen drawn on the page's canvas through the
// colour registers, the page's keys as console codes, the game port read
// from the page's gamepads. The page's script (web/page.js) provides the
// Module functions this backend calls.
#pragma once

struct Platform;

// Presents on the canvas and takes the page's key presses into the console
// input. The platform must live as long as the page.
void OpenWebBackend(Platform& platform);

// The game-port hooks, fed by the Gamepad API at every trigger write.
void InstallWebGamePort(Platform& platform);
