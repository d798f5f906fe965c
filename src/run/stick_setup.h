// Which sticks fly this run: real ones through the backend's game port,
// replayed readings, or none (keyboard only).
#pragma once

#include <string>

struct Run;
struct CommandLine;

// Chooses the source of game-port readings for run.backend and hooks
// up the recorder. Falls back to the keyboard (joystickMode 0) when there is
// nothing to read. False with a one-line problem when the stick map is unusable.
bool SetUpSticks(Run& run, std::string& error);

// --list-sticks: prints the connected devices. False when that cannot be done.
bool ListSticks(const CommandLine& commandLine);
