// Generated worlds for timing the frame as the scene grows: fresh folders
// under the temporary directory holding the bundled palette, pictures and
// flight-model file, and polygon models written here.
#pragma once

#include <string>

// Where the trainer is held in the generated scenes, and the area in front
// of the pilot's eye in which the static objects stand.
constexpr int kPinnedX = 0, kPinnedY = 120, kPinnedZ = -600;

// The bundled trainer and `objects` static towers of 10 faces each, spread
// over the ground in view of the pilot looking at the pinned trainer.
std::string MakeObjectsScene(const std::string& bundledWorld, int objects);

// An aircraft that is a tower of about `faces` faces (8 sides, caps of 8
// corners), and no static objects. Returns the folder; faces is set to the
// count written.
std::string MakeFacesScene(const std::string& bundledWorld, int& faces);
