// Sky and mountain backdrop: two 320-wide 8-bit bitmaps loaded once,
// the mountain strip baked over the sky at start-up, and the per-frame
// drawing scrolled by the camera's heading and pitch.
#pragma once

#include <cstdint>
#include <vector>

struct ImageBuffer;

constexpr uint8_t kGroundColour = 80;

// Every frame the backdrop draws frame rows 8-199 over columns 8-311; the
// side margins belong to the bars.
constexpr int kBackdropFirstColumn = 8;
constexpr int kBackdropColumns = 304;
constexpr uint8_t kTransparentMountain = 3;

struct Backdrop {
  std::vector<uint8_t> SkyImage;       // 64000 bytes, image row 0 = bottom row of the file
  std::vector<uint8_t> MountainImage;  // 64000 bytes; after composition rows 0-64 are the strip
};

// Loads "sky.bmp" then "mount.bmp" from the current directory. A picture
// that cannot be opened, is not an 8-bit uncompressed 320-wide bitmap with
// its pixels at byte 1078, or is too short, is fatal: one line, status 1.
void LoadBackdrops(Backdrop& backdrop);

// Start-up, after the screen clear: bakes the strip using the frame as scratch.
void ComposeMountainStrip(Backdrop& backdrop, ImageBuffer& image);

// After the objects' transforms, before they are drawn: frame rows 8-199, columns 8-311.
void DrawBackdrop(const Backdrop& backdrop, ImageBuffer& image, double cameraYaw, double cameraPitch);
