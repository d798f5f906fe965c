#include "raster/image_buffer.h"

#include <cstring>
#include <new>

#include "platform/platform.h"
#include "raster/backdrop.h"
#include "raster/row_moves.h"

namespace {

constexpr int kFrameBytes = kScreenBytes;
constexpr int kFirstShownByte = kFirstShownRow * kScreenWidth;
constexpr int kLastRow = kScreenHeight - 1;

// A row's right margin and the next row's left margin lie side by side in
// the frame: one 16-byte store clears both.
constexpr int kRightMarginColumn = kBackdropFirstColumn + kBackdropColumns;
static_assert(kScreenWidth - kBackdropColumns == kBytes16, "the two side margins are 16 bytes together");

// Zeroes the frame outside the backdrop: rows 0-7 and the side margins.
void ClearAroundBackdrop(uint8_t* frame) {
  std::memset(frame, 0, kFirstShownByte);
  for (int row = kFirstShownRow - 1; row < kLastRow; ++row)
    Store16(frame + row * kScreenWidth + kRightMarginColumn, Bytes16{});
  std::memset(frame + kLastRow * kScreenWidth + kRightMarginColumn, 0, kScreenWidth - kRightMarginColumn);
}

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
  AllocateBlock(image.Block, kImageBufferBytes, "Sorry, cant get memory for Image buffer.\n");
}

void PointRenderTarget(ImageBuffer& image) { image.RenderTarget = image.Block.data(); }

void FullClear(ImageBuffer& image, Platform& platform) {
  std::memset(image.Display(), 0, kFrameBytes);
  std::memcpy(platform.screen, image.Display(), kFrameBytes);
}

void ShowFrame(ImageBuffer& image, Platform& platform) {
  // Rows 0-7 carry the title line written straight to the screen.
  std::memcpy(platform.screen + kFirstShownByte, image.Display() + kFirstShownByte, kFrameBytes - kFirstShownByte);
  ClearAroundBackdrop(image.Display());
}
