// The Draw slot: every face that turns its front to the eye, in the order
// the transform left them, filled with the polygon rasterizer.
#pragma once

#include "scene/scene_object.h"

void DrawObject(SceneObject& object, SceneContext& context);
