// Fuzzes one of the three .POL loaders, chosen when the target is built
// (RCSIM_FUZZ_LOADER: 0 aircraft, 1 shadow, 2 static object), and carries
// whatever loads through the transform and the face drawing under a few
// views and both ends of the lens, into an image buffer of its true size.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_harness.h"
#include "raster/image_buffer.h"
#include "scene/draw_object.h"
#include "scene/model_loader.h"
#include "scene/transform.h"

namespace {

constexpr int kLoader = RCSIM_FUZZ_LOADER;
const std::string kFileName = kLoader == 2 ? "STATFUZZ.POL" : "FUZZ.POL";

struct Load {
  ObjectList list;
  SceneObject* object = nullptr;
};

void RunLoader(void* context) {
  Load& load = *static_cast<Load*>(context);
  FlightParameters parameters;
  switch (kLoader) {
    case 0: load.object = &LoadAircraft(load.list, kFileName, parameters); break;
    case 1: load.object = &LoadShadow(load.list, kFileName); break;
    default: load.object = &LoadStaticObject(load.list, kFileName); break;
  }
}

// The pilot's eye 150 units up, looking ahead, round to the side and up
// steeply: the views the camera turns through.
Matrix View(Angle pitch, Angle yaw) {
  Matrix view;
  MakeIdentity(view);
  SetRotation(view, pitch, yaw, 0);
  view.at(1, 3) = FixedFromInt(-150);
  return view;
}

void DrawUnderViews(SceneObject& object) {
  std::vector<uint8_t> block(kImageBufferBytes);
  Matrix views[] = {View(0, 0), View(0, 900), View(-600, 1800), View(850, 2700)};
  for (Matrix& view : views) {
    for (double zoom : {-1.0, -5.0}) {
      SceneContext context;
      context.viewMatrix = &view;
      context.zoom = &zoom;
      context.renderTarget = block.data();
      TransformObject(object, context);
      DrawObject(object, context);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile(kFileName, data, size);
  Load load;
  InitObjectList(load.list);
  std::string refusal;
  if (RunRefusable(RunLoader, &load, &refusal)) {
    DrawUnderViews(*load.object);
  } else if (!refusal.starts_with(kFileName + ":") && !refusal.starts_with("Couldn't get memory")) {
    CheckOneLine("", false);  // a refusal that does not say which file: report the input
  }
  return 0;
}
