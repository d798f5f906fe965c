#include "raster/image_buffer.h"

#include <cstring>
#include <new>

#include "platform/platform.h"

namespace {

constexpr int kFrameBytes = kScreenBytes;
constexpr int kFirstShownByte = kFirstShownRow * kScreenWidth;

}  // namespace

void AllocateBlock(std::vector<uint8_t>& block, std::size_t bytes, const std::string& failureLine) {
  // The one place where the run-time's out-of-memory signal is turned into
  // the program's own fatal line.
  try {
    block.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    FatalExit(failureLine);
  }
}

void AllocateImageBuffer(ImageBuffer& image) {
  AllocateBlock(image.block, kImageBufferBytes, "Sorry, cant get memory for Image buffer.\n");
}

void PointRenderTarget(ImageBuffer& image) { image.RenderTarget = image.block.data(); }

void FullClear(ImageBuffer& image, Platform& platform) {
  std::memset(image.Display(), 0, kFrameBytes);
  std::memcpy(platform.screen, image.Display(), kFrameBytes);
}

void ShowFrame(ImageBuffer& image, Platform& platform) {
  // Rows 0-7 carry the title line written straight to the screen.
  std::memcpy(platform.screen + kFirstShownByte, image.Display() + kFirstShownByte, kFrameBytes - kFirstShownByte);
  std::memset(image.Display(), 0, kFrameBytes);
}
