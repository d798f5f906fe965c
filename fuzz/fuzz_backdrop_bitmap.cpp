// Fuzzes one backdrop picture, chosen when the target is built
// (RCSIM_FUZZ_BITMAP: "sky.bmp" or "mount.bmp"), the other staying the
// scratch world's good one; a picture that loads is composed into the
// mountain strip and drawn at the corners of the camera's range.

#include <cstdint>
#include <string>

#include "fuzz_harness.h"
#include "raster/backdrop.h"
#include "raster/image_buffer.h"

namespace {

const std::string kFileName = RCSIM_FUZZ_BITMAP;

void Load(void* context) { LoadBackdrops(*static_cast<Backdrop*>(context)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile(kFileName, data, size);
  Backdrop backdrop;
  std::string refusal;
  if (!RunRefusable(Load, &backdrop, &refusal)) {
    if (!refusal.starts_with(kFileName + ": ")) CheckOneLine("", false);  // must name the picture
    return 0;
  }
  ImageBuffer image;
  AllocateImageBuffer(image);
  PointRenderTarget(image);
  ComposeMountainStrip(backdrop, image);
  for (double pitch : {-500.0, 0.0, 300.0, 900.0}) {
    for (double yaw : {0.0, 899.0, -3599.0, 1e6}) DrawBackdrop(backdrop, image, yaw, pitch);
  }
  return 0;
}
