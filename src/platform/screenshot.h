// Screenshots of the VGA screen as numbered PNG files in the current folder.
#pragma once

#include <string>

struct Platform;

// Saves the screen through the colour registers under the first free name
// rcsim-0001.png, rcsim-0002.png, ... without ever replacing a file.
// Returns false and sets error when no picture could be saved.
bool SaveNumberedScreenshot(const Platform& platform, std::string& name, std::string& error);
