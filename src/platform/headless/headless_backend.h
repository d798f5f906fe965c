// The null backend: no window, no pacing, nothing to present. The screen and
// the colour registers are kept in the Platform record for the frame dumps;
// keys arrive only from a replay, pushed into the console input by the shell.
#pragma once

struct Platform;

void OpenHeadlessBackend(Platform& platform);
