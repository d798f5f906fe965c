// The off-screen image in which each frame is composed, and its copy to the
// screen. The block is 65000 bytes with two origins 4 bytes apart: the
// drawing primitives address pixels from RenderTarget (byte 0), while the
// backdrop, the clears and the screen copy treat the 64000 bytes from byte 4
// as the frame. So a primitive's (x, y) shows at screen column x - 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Platform;

constexpr int kImageBufferBytes = 65000;
constexpr int kDisplayOffset = 4;
constexpr int kFirstShownRow = 8;  // rows 0-7 hold the title line and are never copied

struct ImageBuffer {
  std::vector<uint8_t> Block;       // kImageBufferBytes
  uint8_t* RenderTarget = nullptr;  // drawing origin
  uint8_t* Display() { return Block.data() + kDisplayOffset; }
  const uint8_t* Display() const { return Block.data() + kDisplayOffset; }
};

// A block of memory taken once at start-up, zeroed. When the memory cannot be
// had, failureLine is printed and the program ends with status 1.
void AllocateBlock(std::vector<uint8_t>& block, std::size_t bytes, const std::string& failureLine);

// Allocates the block; on failure prints "Sorry, cant get memory for Image buffer.\n", status 1.
void AllocateImageBuffer(ImageBuffer& image);

// RenderTarget := the drawing origin.
void PointRenderTarget(ImageBuffer& image);

// Start-up clear: the frame and the whole screen become colour 0.
void FullClear(ImageBuffer& image, Platform& platform);

// The frame shown: rows 8-199 of the frame to the screen, then the frame
// cleared, all but the backdrop's part of it, which the next frame's
// backdrop draws over whole before anything else is drawn there.
void ShowFrame(ImageBuffer& image, Platform& platform);
