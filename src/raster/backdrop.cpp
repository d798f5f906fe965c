#include "raster/backdrop.h"

#include <algorithm>
#include <cstring>

#include "geometry/fixed.h"
#include "platform/world_files.h"
#include "raster/bitmap_file.h"
#include "raster/image_buffer.h"
#include "raster/row_moves.h"

namespace {

constexpr int kRowBytes = 320;
constexpr int kPictureBytes = 64000;
constexpr int kSkyChunks = 64;
constexpr int kMountainChunks = 22;

// The composed strip: sky on rows 0-50 with the horizon on row 50, ground
// below, mountain picture rows 50..1 standing on rows 15..64.
constexpr int kStripHorizon = 50;
constexpr int kStripRows = 65;
constexpr int kMountainTop = 15;
constexpr int kMountainRows = 50;

constexpr int kFirstColumn = kBackdropFirstColumn;
constexpr int kRunBytes = kBackdropColumns;
constexpr int kTopRow = 8;
constexpr int kBottomRow = 199;

// Every starting row is taken modulo 198 so that a run of 304 bytes from
// any column of it stays inside the 200-row sky picture.
constexpr int kSkyRepeatRows = 198;
constexpr int kColumnsPerTurn = 1280;

// The remainder in 0 .. divisor - 1, also for a negative value.
int WrapInto(int value, int divisor) {
  const int remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

uint8_t* FrameRow(ImageBuffer& image, int row) { return image.Display() + row * kRowBytes + kFirstColumn; }

}  // namespace

void LoadBackdrops(Backdrop& backdrop) {
  AllocateBlock(backdrop.SkyImage, kPictureBytes, "Sorry, cant get memory for Sky Image.\n");
  ReadBitmapPixels(kSkyFile, kSkyChunks, backdrop.SkyImage.data());
  AllocateBlock(backdrop.MountainImage, kPictureBytes, "Sorry, cant get memory for Mountain Image.\n");
  ReadBitmapPixels(kMountainFile, kMountainChunks, backdrop.MountainImage.data());
}

void ComposeMountainStrip(Backdrop& backdrop, ImageBuffer& image) {
  uint8_t* frame = image.Display();
  std::memset(frame, kGroundColour, kPictureBytes);
  // The sky upright, its bottom image row on the strip's horizon.
  for (int n = kStripHorizon; n >= 0; --n) {
    std::memcpy(frame + n * kRowBytes, backdrop.SkyImage.data() + (kStripHorizon - n) * kRowBytes, kRowBytes);
  }
  // The mountains baked in once, so the frame loop copies whole rows.
  for (int i = 0; i < kMountainRows; ++i) {
    const uint8_t* source = backdrop.MountainImage.data() + (kMountainRows - i) * kRowBytes;
    uint8_t* target = frame + (i + kMountainTop) * kRowBytes;
    for (int c = 0; c < kRowBytes; ++c) {
      if (source[c] != kTransparentMountain) {
        target[c] = source[c];
      }
    }
  }
  std::memcpy(backdrop.MountainImage.data(), frame, kPictureBytes);
}

void DrawBackdrop(const Backdrop& backdrop, ImageBuffer& image, double cameraYaw, double cameraPitch) {
  const int h = TruncToInt16(80.0 * cameraPitch / 140.0 + 80.0);
  // A heading just left of north comes out negative; it wraps round to the
  // right-hand end of the picture rather than reading before its start.
  const int s = WrapInto(TruncToInt32(cameraYaw / 3600.0 * kColumnsPerTurn), kRowBytes);
  const int hc = std::clamp(h, kTopRow, kBottomRow);

  // Strip row 50 lands on frame row h; cut so no row above 0 or below 199 is
  // written. The rows it covers are drawn by it alone, not first in sky or
  // ground and then again.
  const bool stripShows = h < 251;
  const int first = h < kStripHorizon ? kStripHorizon - h : 0;
  const int last = h + 15 >= 200 ? 250 - h : kStripRows;
  const int stripTopRow = h - kStripHorizon + first;
  const int stripEndRow = h - kStripHorizon + last;
  const auto underStrip = [&](int row) { return stripShows && row >= stripTopRow && row < stripEndRow; };

  const Bytes16 ground = Splat16(kGroundColour);
  for (int j = hc; j <= kBottomRow; ++j) {
    if (!underStrip(j)) FillRow<kRunBytes>(FrameRow(image, j), ground);
  }
  // Row hc is sky too; a run from a column above 16 goes on into the next
  // image row, which shows at the right of the screen row.
  for (int n = hc; n >= kTopRow; --n) {
    if (underStrip(n)) continue;
    const int r = WrapInto(h - n, kSkyRepeatRows);
    CopyRow<kRunBytes>(FrameRow(image, n), backdrop.SkyImage.data() + r * kRowBytes + s);
  }

  if (!stripShows) {
    return;
  }
  for (int k = first; k < last; ++k) {
    CopyRow<kRunBytes>(FrameRow(image, h - kStripHorizon + k), backdrop.MountainImage.data() + k * kRowBytes + s);
  }
}
