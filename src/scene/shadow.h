// The shadow's Update slot: the aircraft's pose, scaled toward the pilot by
// 100 / (height + 100) and pressed flat onto the ground.
#pragma once

#include "scene/scene_object.h"

void ShadowUpdate(SceneObject& shadow, SceneContext& context);
