// The browser backend: the screen drawn on the page's canvas through the
// colour registers, the page's keys as console codes, the game port read
// from the page's gamepads. The page's script (web/page.js) provides the
// Module functions this backend calls.
#pragma once

struct Platform;
struct PageGamepad;

// Presents on the canvas and takes the page's key presses into the console
// input. The platform must live as long as the page.
void OpenWebBackend(Platform& platform);

// The game-port hooks, fed at every trigger write by the page's thumb
// sticks when it shows them, else by the Gamepad API.
void InstallWebGamePort(Platform& platform);

// Whether the page shows thumb sticks: sticks whose travel it knows, so
// that it can calibrate them itself.
bool PageShowsThumbSticks();

// Whether the page's sticks have a travel known beforehand, so that they
// can be calibrated without the pilot: the thumb sticks, or gamepads that
// all have the usual layout (axes from -1 to 1).
bool PageSticksHaveKnownTravel();

// Whether any button of any of the page's gamepads is down.
bool PageGamepadButtonPressed();

// Until released with nullptr, the installed port reads this gamepad.
void HoldWebGamePort(Platform& platform, const PageGamepad* pad);
