// The files of the world that every flight reads from its data folder,
// whatever the aircraft: the palette and the two backdrop pictures.
#pragma once

constexpr const char* kPaletteFile = "qorvan.pal";
constexpr const char* kSkyFile = "sky.bmp";
constexpr const char* kMountainFile = "mount.bmp";
