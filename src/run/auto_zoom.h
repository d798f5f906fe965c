// --auto-zoom: the zoom kept so that the aircraft stays in sight, at least
// kAutoZoomGoalPixels across, within the zoom's range and one step a frame.
// The run presses + and - for the pilot, after the frame's other keys, so a
// recording holds them as keys and replays without the option to the same
// flight. A zoom key of the pilot's own takes the zoom over for a while.
#pragma once

#include <cstdint>

struct Run;
struct SceneObject;

constexpr int kAutoZoomGoalPixels = 12;

struct AutoZoom {
  bool on = false;
  int32_t heldUntil = 0;  // the session frame until which the pilot's zoom stands
};

// How many pixels across the shown frame draws the object: the larger side
// of its corners' box on the screen; 0 when it is not drawn.
int ProjectedPixels(const SceneObject& object);

// The pilot pressed a zoom key in this frame.
void HoldAutoZoom(Run& run);

// The frame has just been shown: one zoom key for the frame to fly, if the
// aircraft needs one.
void KeepAircraftInSight(Run& run);
