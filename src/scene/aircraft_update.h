// The aircraft's Update slot: the frame's step of the flight model chosen in
// the context, on the aircraft's placement, start position and step angles.
// What the step leaves to the shell is gathered in context.flightEvents.
#pragma once

#include "scene/scene_object.h"

void AircraftUpdate(SceneObject& aircraft, SceneContext& context);
