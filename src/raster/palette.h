// The palette file: 256 triples of 6-bit R, G, B. Only the first 768 bytes
// count, a short file fills what it reaches, and registers 0-254 are set
// (register 255 keeps the colour of the mode set).
#pragma once

#include <string>

struct Platform;

// A file that cannot be opened is fatal: one line naming it, status 1.
void LoadPalette(const std::string& fileName, Platform& platform);
