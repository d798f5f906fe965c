// Which sticks fly this run: real ones through the window's game port,
// replayed readings, or none (keyboard only).
#pragma once

struct Simulator;
struct CommandLine;

// Chooses the source of game-port readings and hooks up the recorder.
// Falls back to the keyboard (JoystickMode 0) when there is nothing to read.
void SetUpSticks(Simulator& simulator);

// --list-sticks: prints the connected devices. False when that cannot be done.
bool ListSticks(const CommandLine& commandLine);
