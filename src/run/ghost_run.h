// A recorded flight flown beside the pilot's, frame for frame, as a second
// run of its own (headless, its keys and readings from its replay), and its
// aircraft drawn into the pilot's scene in a colour of its own. Nothing of
// the pilot's flight, telemetry or sound depends on it: it only adds an
// object to the pilot's picture.
#pragma once

#include <cstdint>
#include <string>

struct Run;
struct SceneObject;

constexpr int16_t kGhostHue = 58;  // the purple paint ramp, six shades

// Loads the replay of --ghost and opens the ghost's run beside the pilot's
// (run.ghost). Call in the data folder, once the pilot's model is known.
bool OpenGhost(Run& run, std::string& error);

// After the pilot's frame is flown: the ghost flies its frame of the same
// number (starting up before its first), and its aircraft in the pilot's
// scene is put where the ghost's now stands. After a rewind the ghost is
// flown again to the frame the pilot's flight went back to.
void FlyGhostFrame(Run& run);

// The ghost's paint for a face of the aircraft painted colour: the same
// shade of the ghost's hue.
int16_t GhostColour(int16_t colour);
