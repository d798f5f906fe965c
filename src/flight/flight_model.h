// The two flight models, each the Update slot of the aircraft. Model 0 is
// the aerodynamic one; any other Model value gives the direct-drive one
// with thrust along the aircraft's own up axis.
#pragma once

struct SceneObject;
struct SceneContext;

void FlightModel0Update(SceneObject& aircraft, SceneContext& context);
void FlightModel1Update(SceneObject& aircraft, SceneContext& context);
