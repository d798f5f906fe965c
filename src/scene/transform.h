// The Transform slot: model to eye, depth key, near test, far-to-near face
// sort, projection with the lens from Zoom, and the screen test.
#pragma once

#include "scene/scene_object.h"

void TransformObject(SceneObject& object, SceneContext& context);
