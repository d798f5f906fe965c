// Which sticks fly this run: real ones through the backend's game port,
// replayed readings, or none (keyboard only).
#pragma once

#include <string>

struct Simulator;
struct CommandLine;

// Chooses the source of game-port readings for simulator.backend and hooks
// up the recorder. Falls back to the keyboard (joystickMode 0) when there is
// nothing to read. False with a one-line problem when the stick map is unusable.
bool SetUpSticks(Simulator& simulator, std::string& error);

// --list-sticks: prints the connected devices. False when that cannot be done.
bool ListSticks(const CommandLine& commandLine);
