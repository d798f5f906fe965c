// The hints in force (hints.h) drawn in the program's 8x8 font into the
// band that the window shows below the picture (Platform::band), white on
// dark grey. The screen, and so the screenshots and frame dumps, never hold them.
#pragma once

struct Run;

// Does nothing where the backend shows no band.
void DrawHintBand(Run& run);
