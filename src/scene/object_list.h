// The depth-ordered list of every scene object, between two sentinels whose
// keys (-2^31 and 2^31 - 1) end every walk without an end test.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/scene_object.h"

struct ObjectList {
  SceneObject ListHead;
  SceneObject ListTail;
  int16_t ObjectCount = 0;
  std::vector<std::unique_ptr<SceneObject>> Owned;  // objects live until the program ends
};

void InitObjectList(ObjectList& list);

// Links the object in front of the first node whose key is >= its own.
void InsertObject(ObjectList& list, SceneObject& object);

// Stable insertion sort over the links, ascending key.
void ResortObjects(ObjectList& list);

// The Update slot of scenery: nothing moves.
void StaticUpdate(SceneObject& object, SceneContext& context);
