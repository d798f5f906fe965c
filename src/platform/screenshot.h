// Screenshots of the VGA screen as numbered PNG files.
#pragma once

#include <string>

struct Platform;

// Saves the screen through the colour registers in folder under the first
// free name rcsim-0001.png, rcsim-0002.png, ... without ever replacing a
// file; name is the picture's path. Returns false and sets error when no
// picture could be saved.
bool SaveNumberedScreenshot(const Platform& platform, const std::string& folder, std::string& name, std::string& error);
